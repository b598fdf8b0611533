/*
 * Loads the shop catalogue, binds it to the scene's character previews and runs purchases and
 * selections on it. Each public request finds its record by code or id, builds a Purchase and a
 * Selection for it, and PurchaseOrSelect runs one of the two depending on ownership. A guest's
 * change is made at once and saved in the settings store, while a signed-in player's waits for the
 * backend to accept it. Since answers can arrive after a reload, the callbacks look records up
 * again by short code in shopData_Ref instead of keeping pointers to them.
 */
#include "game/services/shop/ShopManager.h"

#include "engine/core/Engine.h"
#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/WeakRef.h"
#include "engine/storage/SettingsStore.h"
#include "game/base/profile/PlayerProfile.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/screenkit/PlayerAlerts.h"
#include "game/services/rest/APIManager.h"
#include "game/services/shop/CharacterSelectionData.h"

namespace {
const char* const kShopUnavailable = "Shop unavailable";
const char* const kPurchaseFailed = "Purchase failed";
const char* const kSelectionFailed = "Selection failed";

// Lets a record without a code be compared like any other, as an empty string.
std::string Code(const std::optional<std::string>& code) { return code.value_or(""); }

APIManager* Api() {
    if (!APIManager::Instance) engine::Log::Error("the shop needs the REST client, which is not in the scene");
    return APIManager::Instance;
}
}  // namespace

ShopData ShopManager::DefaultCatalogue() {
    ShopData data;
    for (int i = 0; i < 3; ++i) {
        PaddleData paddle;
        paddle.id = i;
        paddle.price = 100;
        paddle.shortcode = "paddle_" + std::to_string(i + 1);
        // The assignment chain sets both flags from the same test, so only paddle_1 starts owned
        // and selected.
        paddle.isPurchased = paddle.isSelected = i == 0;
        data.paddles.push_back(paddle);
    }
    const char* characters[] = {"male_1", "male_2", "male_3", "female_1", "female_2", "female_3"};
    for (int c = 0; c < 6; ++c) {
        CharacterData character;
        character.id = c;
        character.price = 100;
        character.shortcode = characters[c];
        // Only male_1 starts owned and selected; female_1, at index 3, has to be bought for 100
        // like the rest.
        character.isPurchased = character.isSelected = c == 0;
        for (int o = 0; o < 3; ++o) {
            OutFitData outfit;
            outfit.id = o;
            outfit.price = 50;
            outfit.shortCode = "outfit_" + std::to_string(o + 1);
            // Tested per character, so each of the six comes with its own outfit_1 already owned
            // and selected, even while the character itself is still unbought.
            outfit.isPurchased = outfit.isSelected = o == 0;
            character.outfits.push_back(outfit);
        }
        data.characters.push_back(character);
    }
    return data;
}

bool ShopManager::IsGuest() const { return PlayerProfile::Instance()->LoginType == LoginType::GuestLogin; }

// A guest's catalogue is in place when this returns. For a signed-in player the call only starts a
// request, and until a good answer arrives shopData_Ref keeps what it held before.
void ShopManager::LoadData() {
    if (IsGuest()) {
        auto& store = engine::SettingsStore::Default();
        std::optional<ShopData> stored;
        if (store.HasKey(ConstantKeys::SHOP_DATA)) {
            stored = engine::json::Read<ShopData>(store.GetString(ConstantKeys::SHOP_DATA));
            if (!stored) engine::Log::Error("the stored shop catalogue cannot be read; the default catalogue is used");
        }
        // Replacing the catalogue leaves the previews pointing at old records, so BindPreviews
        // must follow directly.
        shopData_Ref = stored ? *stored : DefaultCatalogue();
        BindPreviews();
        return;
    }
    if (APIManager* api = Api()) {
        api->GetShop_Call(
            [self = engine::WeakRef<ShopManager>(this)](const ShopResponse& response) {
                ShopManager* shop = self.get();  // the home scene may have been left meanwhile
                if (!shop) return;
                // A refusal, or an acceptance without data, leaves the current catalogue and its
                // bindings untouched and only alerts the player.
                if (!response.status || !response.data) {
                    RequestFailure::Refusal(APILinks::SHOP, response.message).Alert(kShopUnavailable);
                    return;
                }
                shop->shopData_Ref = *response.data;
                shop->BindPreviews();
            },
            [self = engine::WeakRef<ShopManager>(this)](const RequestFailure& failure) {
                if (self.get()) failure.Alert(kShopUnavailable);
            });
    }
}

void ShopManager::SaveData() {
    engine::SettingsStore::Default().SetString(ConstantKeys::SHOP_DATA, engine::json::Write(shopData_Ref));
}

void ShopManager::BindPreviews() {
    // Clears every binding first, because a preview that finds no match below would otherwise keep
    // a pointer into the replaced catalogue.
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        if (preview) preview->MyData = nullptr;
    }
    // Pairs by position: preview 2 is offered record 2 alone, and SetData accepts it only if the
    // short codes agree. The scene's list therefore has to follow the catalogue's order. The
    // shorter of the two lists ends the loop.
    for (size_t i = 0; i < shopData_Ref.characters.size() && i < characterSelectionDataList.size(); ++i) {
        if (CharacterSelectionData* preview = characterSelectionDataList[i]) preview->SetData(shopData_Ref.characters[i]);
    }
    onCatalogueLoaded.Raise();
}

CharacterSelectionData* ShopManager::GetSelectedCharacter() const {
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        // Goes by the record's flag, so an unbound preview is passed over, and the result is null
        // until a catalogue has been bound.
        if (preview && preview->MyData && preview->MyData->isSelected) return preview;
    }
    return nullptr;
}

CharacterSelectionData* ShopManager::GetCharacterByID(int id) const {
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        // Compares the preview's own id, not the one in its record, so this also works before any
        // catalogue is bound.
        if (preview && preview->id == id) return preview;
    }
    return nullptr;
}

// Buying does not select: after a successful purchase the item is owned, and it takes a second
// request to select it.
void ShopManager::PurchaseOrSelect(bool owned, Purchase purchase, Selection selection, Result callback) {
    if (owned) Select(std::move(selection), std::move(callback));
    else Buy(std::move(purchase), std::move(callback));
}

// The title is kept as a bare pointer until the request ends, so callers must pass text that lives
// that long, such as the constants at the top.
ShopManager::Failed ShopManager::Failing(const char* title, Result callback) {
    return [self = engine::WeakRef<ShopManager>(this), title, callback](const RequestFailure& failure) {
        // Once the shop is gone, neither the alert nor the callback is wanted, since the callback
        // may belong to a screen that went with it.
        if (!self.get()) return;
        failure.Alert(title);
        if (callback) callback(false);
    };
}

void ShopManager::Buy(Purchase purchase, Result callback) {
    PlayerProfile* profile = PlayerProfile::Instance();
    // Having exactly the price is enough: 100 coins buy an item at 100, while 99 bring up the
    // alert and change nothing.
    if (profile->CurrentCoins() < purchase.price) {
        engine::Log::Info("Show insufficient coins");
        PlayerAlerts::Show("Not enough coins", "This costs " + std::to_string(purchase.price) + " coins and you have " +
                                                   std::to_string(profile->CurrentCoins()) + ".");
        return;
    }
    if (IsGuest()) {
        // The flag has to be set before SaveData, which writes shopData_Ref as it stands at that
        // moment.
        if (bool* purchased = purchase.purchasedFlag()) *purchased = true;
        profile->DeductCoins(purchase.price);
        if (purchase.logForGuest) engine::Log::Info(purchase.purchasedLog);
        if (callback) callback(true);
        SaveData();
        return;
    }
    // The send functions use the result of Api() without checking it, so the client must be known
    // to exist before either of them is called.
    if (!Api()) return;
    auto find = purchase.purchasedFlag;
    int price = purchase.price;
    // An empty string stands for "log nothing", so the answer needs only the text and not the
    // separate switch.
    std::string log = purchase.logWhenSignedIn ? purchase.purchasedLog : std::string();
    purchase.send([self = engine::WeakRef<ShopManager>(this), find, price, log, callback](const SocialLoginResponse& response) {
        // This test must come before find(), which works through a plain pointer to this shop.
        if (!self.get()) return;  // the home scene was left meanwhile
        if (!response.status) {
            RequestFailure::Refusal("purchase", response.message).Alert(kPurchaseFailed);
            if (callback) callback(false);
            return;
        }
        bool* purchased = find();
        if (!purchased) return;
        *purchased = true;
        if (!log.empty()) engine::Log::Info(log);
        PlayerProfile* profile = PlayerProfile::Instance();
        // Deducted before the next request, because that request reports the balance left after
        // the purchase.
        profile->DeductCoins(price);
        if (APIManager* api = Api()) {
            api->UpdateCoins_Call(profile->CurrentCoins(), false, [callback](const SocialLoginResponse& coins) {
                // The screen hears the outcome of the coin update, not of the purchase: if the
                // purchase is accepted and the update refused, it gets false although the item is
                // already marked as owned.
                if (callback) callback(coins.status);
            });
        }
    }, Failing(kPurchaseFailed, callback));
}

void ShopManager::Select(Selection selection, Result callback) {
    if (IsGuest()) {
        // Changes the flags first so that SaveData stores the new selection, then tells the
        // screen, which can already read it.
        selection.apply();
        SaveData();
        if (callback) callback(true);
        return;
    }
    if (!Api()) return;
    auto apply = selection.apply;
    selection.send([self = engine::WeakRef<ShopManager>(this), apply, callback](const SocialLoginResponse& response) {
        if (!self.get()) return;
        // Flags and profile change only once the backend agrees, so a refused selection leaves the
        // earlier one standing.
        if (response.status) apply();
        else RequestFailure::Refusal("selection", response.message).Alert(kSelectionFailed);
        if (callback) callback(response.status);
    }, Failing(kSelectionFailed, callback));
}

// Characters ---------------------------------------------------------------------------------

ShopManager::Purchase ShopManager::CharacterPurchase(const CharacterData& character) {
    // Copied by value because the record behind the reference may be gone by the time the backend
    // answers; the code is what finds its successor. No log text is set, so character purchases
    // are not logged.
    std::string code = Code(character.shortcode);
    Purchase p;
    p.price = character.price;
    p.purchasedFlag = [this, code]() -> bool* {
        for (CharacterData& c : shopData_Ref.characters)
            if (Code(c.shortcode) == code) return &c.isPurchased;
        return nullptr;
    };
    p.send = [code](Answer answer, Failed failed) { Api()->PurchaseCharacter_Call(code, true, std::move(answer), std::move(failed)); };
    return p;
}

ShopManager::Selection ShopManager::CharacterSelection(const CharacterData& character) {
    std::string code = Code(character.shortcode);
    Selection s;
    s.apply = [this, code] {
        // One pass sets the chosen flag and clears the others: choosing male_2 turns male_1 off in
        // the same loop, so two different codes cannot both stay selected.
        for (CharacterData& c : shopData_Ref.characters) c.isSelected = Code(c.shortcode) == code;
        PlayerProfile::Instance()->SetSelectedCharacter(code);
    };
    s.send = [code](Answer answer, Failed failed) { Api()->SelectCharacter_Call(code, true, std::move(answer), std::move(failed)); };
    return s;
}

void ShopManager::PurchaseOrSelectCharacter(const std::string& character_shortcode, Result callback) {
    // A code that matches no record makes the call do nothing.
    for (CharacterData& character : shopData_Ref.characters) {
        if (Code(character.shortcode) == character_shortcode) return PurchaseOrSelectCharacter(character, std::move(callback));
    }
}

void ShopManager::PurchaseOrSelectCharacter(int characterIndexID, Result callback) {
    for (CharacterData& character : shopData_Ref.characters) {
        if (character.id == characterIndexID) return PurchaseOrSelectCharacter(character, std::move(callback));
    }
}

void ShopManager::PurchaseOrSelectCharacter(CharacterData& character, Result callback) {
    // Both recipes are built, but only one is used; building them sends nothing and changes no
    // flag.
    PurchaseOrSelect(character.isPurchased, CharacterPurchase(character), CharacterSelection(character), std::move(callback));
}

// Outfits of the selected character ----------------------------------------------------------

void ShopManager::PurchaseOrSelectOutfit(const std::string& outfit_shortcode, Result callback) {
    CharacterSelectionData* selected = GetSelectedCharacter();
    if (!selected || !selected->MyData) return;
    // Remembers whose outfit this is, so a late answer still reaches the right character even if
    // another one has been selected since.
    std::string owner = Code(selected->MyData->shortcode);
    for (OutFitData& outfit : selected->MyData->outfits) {
        if (Code(outfit.shortCode) != outfit_shortcode) continue;
        std::string code = outfit_shortcode;
        Purchase p;
        p.price = outfit.price;
        // Needs both codes, because each character has its own outfit_1 to outfit_3 and the outfit
        // code alone would be ambiguous.
        p.purchasedFlag = [this, owner, code]() -> bool* {
            for (CharacterData& c : shopData_Ref.characters) {
                if (Code(c.shortcode) != owner) continue;
                for (OutFitData& o : c.outfits)
                    if (Code(o.shortCode) == code) return &o.isPurchased;
            }
            return nullptr;
        };
        p.send = [owner, code](Answer answer, Failed failed) { Api()->PurchaseOutfit_Call(owner, code, true, std::move(answer), std::move(failed)); };
        p.purchasedLog = code + " purchased";
        p.logForGuest = p.logWhenSignedIn = true;
        Selection s;
        s.apply = [this, owner, code] {
            for (CharacterData& c : shopData_Ref.characters) {
                // Other characters are skipped, so each keeps the outfit last chosen for it and
                // wears it again when selected.
                if (Code(c.shortcode) != owner) continue;
                for (OutFitData& o : c.outfits) o.isSelected = Code(o.shortCode) == code;
            }
            PlayerProfile::Instance()->SetSelectedOutfit(code);
        };
        s.send = [owner, code](Answer answer, Failed failed) { Api()->SelectOutfit_Call(owner, code, true, std::move(answer), std::move(failed)); };
        PurchaseOrSelect(outfit.isPurchased, std::move(p), std::move(s), std::move(callback));
        return;
    }
}

// Paddles ------------------------------------------------------------------------------------

void ShopManager::PurchaseOrSelectPaddle(const std::string& paddle_shortcode, Result callback) {
    for (PaddleData& paddle : shopData_Ref.paddles) {
        if (Code(paddle.shortcode) != paddle_shortcode) continue;
        std::string code = paddle_shortcode;
        Purchase p;
        p.price = paddle.price;
        p.purchasedFlag = [this, code]() -> bool* {
            for (PaddleData& q : shopData_Ref.paddles)
                if (Code(q.shortcode) == code) return &q.isPurchased;
            return nullptr;
        };
        p.send = [code](Answer answer, Failed failed) { Api()->PurchasePaddle_Call(code, true, std::move(answer), std::move(failed)); };
        p.purchasedLog = code + " purchased";
        // Paddle purchases are logged for signed-in players only; logForGuest stays false, unlike
        // for outfits.
        p.logWhenSignedIn = true;
        Selection s;
        s.apply = [this, code] {
            // Deselects the other paddles in the same pass, as with characters.
            for (PaddleData& q : shopData_Ref.paddles) q.isSelected = Code(q.shortcode) == code;
            PlayerProfile::Instance()->SetSelectedPaddle(code);
        };
        s.send = [code](Answer answer, Failed failed) { Api()->SelectPaddle_Call(code, true, std::move(answer), std::move(failed)); };
        PurchaseOrSelect(paddle.isPurchased, std::move(p), std::move(s), std::move(callback));
        return;
    }
}

// Reads the catalogue and not the previews, so it gives an answer even where no preview is bound.
// The default catalogue yields male_1, outfit_1 and paddle_1. A kind with nothing selected keeps
// the value StartingCosmetics starts with.
StartingCosmetics ShopManager::SelectedCosmetics() const {
    StartingCosmetics cosmetics;
    for (const CharacterData& character : shopData_Ref.characters) {
        if (!character.isSelected) continue;
        cosmetics.character = character.shortcode.value_or("");
        for (const OutFitData& outfit : character.outfits) {
            if (outfit.isSelected) {
                cosmetics.outfit = outfit.shortCode.value_or("");
                break;
            }
        }
        // The first selected character settles it, even if none of its outfits is selected.
        break;
    }
    for (const PaddleData& paddle : shopData_Ref.paddles) {
        if (paddle.isSelected) {
            cosmetics.paddle = paddle.shortcode.value_or("");
            break;
        }
    }
    return cosmetics;
}
