/*
 * Holds the shop's catalogue and carries out purchases and selections on it, in two ways. For a
 * guest the change is made at once and the whole catalogue is written to the settings store; for a
 * signed-in player the backend is asked first and the flags change only when its reply reports
 * success. LoadData has to fill the catalogue before anything can be found in it, and it binds the
 * character previews, through which the outfit methods find the selected character. Each
 * PurchaseOrSelect method looks an item up and then buys it if it is not owned or selects it if it
 * is.
 */
#include "game/shop/ShopManager.h"

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/backend/api/APIManager.h"
#include "game/backend/profile/PlayerProfile.h"
#include "game/match/ConstantKeys.h"
#include "game/players/preview/CharacterSelectionData.h"

namespace {
// Lets a record without a shortcode be compared like any other, with no separate test for the
// missing value.
std::string Code(const std::optional<std::string>& code) { return code.value_or(""); }

// Logs and returns null when there is no client, so each caller tests the result before using it.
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
        // Codes count from one while ids count from zero: id 0 is "paddle_1" and id 2 is
        // "paddle_3".
        paddle.shortcode = "paddle_" + std::to_string(i + 1);
        paddle.isPurchased = paddle.isSelected = i == 0;
        data.paddles.push_back(paddle);
    }
    const char* characters[] = {"male_1", "male_2", "male_3", "female_1", "female_2", "female_3"};
    for (int c = 0; c < 6; ++c) {
        CharacterData character;
        character.id = c;
        character.price = 100;
        character.shortcode = characters[c];
        character.isPurchased = character.isSelected = c == 0;
        for (int o = 0; o < 3; ++o) {
            OutFitData outfit;
            outfit.id = o;
            outfit.price = 50;
            // The three outfit codes are the same for each character, so an outfit is only
            // identified together with its owner's code. The buying and selecting methods below
            // therefore carry both.
            outfit.shortCode = "outfit_" + std::to_string(o + 1);
            outfit.isPurchased = outfit.isSelected = o == 0;
            character.outfits.push_back(outfit);
        }
        data.characters.push_back(character);
    }
    return data;
}

// Asked anew on each call, so a change of login type takes effect with the next operation.
bool ShopManager::IsGuest() const { return PlayerProfile::Instance()->LoginType == LoginType::GuestLogin; }

// A guest's catalogue is ready on return. A signed-in player's arrives later in the callback, and
// until then the previous content stays in place.
void ShopManager::LoadData() {
    if (IsGuest()) {
        auto& store = engine::SettingsStore::Default();
        std::optional<ShopData> stored;
        if (store.HasKey(ConstantKeys::SHOP_DATA)) {
            stored = engine::json::Read<ShopData>(store.GetString(ConstantKeys::SHOP_DATA));
            if (!stored) engine::Log::Error("the stored shop catalogue cannot be read; the default catalogue is used");
        }
        // Once the catalogue is replaced, the previews have to be bound again, or they would keep
        // what they were given from the previous one.
        shopData_Ref = stored ? *stored : DefaultCatalogue();
        BindPreviews();
        return;
    }
    if (APIManager* api = Api()) {
        api->GetShop_Call([this](const ShopResponse& response) {
            // A failed or empty reply leaves both the catalogue and the previews as they were.
            if (!response.status || !response.data) return;
            shopData_Ref = *response.data;
            BindPreviews();
        });
    }
}

// Writes the whole catalogue under the key that LoadData reads for guests. The methods here call
// it on their guest paths only.
void ShopManager::SaveData() {
    engine::SettingsStore::Default().SetString(ConstantKeys::SHOP_DATA, engine::json::Write(shopData_Ref));
}

// Pairs previews and characters by position, not by id. All previews are cleared first, so those
// beyond the end of the catalogue hold nothing: with six characters and eight previews, the last
// two keep a null MyData.
void ShopManager::BindPreviews() {
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        if (preview) preview->MyData = nullptr;
    }
    for (size_t i = 0; i < shopData_Ref.characters.size() && i < characterSelectionDataList.size(); ++i) {
        if (CharacterSelectionData* preview = characterSelectionDataList[i]) preview->SetData(shopData_Ref.characters[i]);
    }
}

// Null when no bound preview is flagged as selected, for example before the catalogue has been
// loaded.
CharacterSelectionData* ShopManager::GetSelectedCharacter() const {
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        if (preview && preview->MyData && preview->MyData->isSelected) return preview;
    }
    return nullptr;
}

// Compares the preview's own id and does not need it to be bound to a character.
CharacterSelectionData* ShopManager::GetCharacterByID(int id) const {
    for (CharacterSelectionData* preview : characterSelectionDataList) {
        if (preview && preview->id == id) return preview;
    }
    return nullptr;
}

void ShopManager::DeductAndSendCoins(int price, Result callback) {
    PlayerProfile* profile = PlayerProfile::Instance();
    // Deducted first, because the backend is sent the resulting total and not the price: with 250
    // coins and a price of 100, it receives 150.
    profile->DeductCoins(price);
    if (APIManager* api = Api()) {
        api->UpdateCoins_Call(profile->CurrentCoins(), false, [callback](const SocialLoginResponse& response) {
            if (callback) callback(response.status);
        });
    }
}

// Characters ---------------------------------------------------------------------------------

void ShopManager::PurchaseOrSelectCharacter(const std::string& character_shortcode, Result callback) {
    // The first matching code decides. When no character has the code, the method ends without
    // calling the callback.
    for (CharacterData& character : shopData_Ref.characters) {
        if (Code(character.shortcode) != character_shortcode) continue;
        // Buying does not select. An item that is not owned takes one call to buy and another to
        // select.
        if (character.isPurchased) SelectCharacter(character, std::move(callback));
        else BuyCharacter(character, std::move(callback));
        return;
    }
}

void ShopManager::PurchaseOrSelectCharacter(int characterIndexID, Result callback) {
    for (CharacterData& character : shopData_Ref.characters) {
        // Despite the parameter's name this is matched against the record's id, not its position
        // in the list.
        if (character.id != characterIndexID) continue;
        if (character.isPurchased) SelectCharacter(character, std::move(callback));
        else BuyCharacter(character, std::move(callback));
        return;
    }
}

void ShopManager::BuyCharacter(CharacterData& character, Result callback) {
    PlayerProfile* profile = PlayerProfile::Instance();
    // Checked before anything is changed or sent. Exactly the price is enough: 100 coins buy an
    // item at 100, while 99 end here with a log line and no callback.
    if (profile->CurrentCoins() < character.price) {
        engine::Log::Info("Show insufficient coins");
        return;
    }
    // A guest's purchase is settled locally: ownership, coins and callback, then the catalogue is
    // stored.
    if (IsGuest()) {
        character.isPurchased = true;
        profile->DeductCoins(character.price);
        if (callback) callback(true);
        SaveData();
        return;
    }
    APIManager* api = Api();
    if (!api) return;
    // The reply may come after LoadData has replaced the catalogue, which would leave the
    // reference dangling. Only the code is kept, and the character is looked up again when the
    // reply arrives.
    std::string code = Code(character.shortcode);
    api->PurchaseCharacter_Call(code, true, [this, code, callback](const SocialLoginResponse& response) {
        if (!response.status) {
            if (callback) callback(false);
            return;
        }
        for (CharacterData& c : shopData_Ref.characters) {
            if (Code(c.shortcode) != code) continue;
            c.isPurchased = true;
            // The callback is handed on and reports the outcome of the coin update, not of the
            // purchase request.
            DeductAndSendCoins(c.price, callback);
            return;
        }
    });
}

void ShopManager::SelectCharacter(CharacterData& character, Result callback) {
    auto apply = [this](const std::string& code) {
        // Sets each flag from the comparison, so the former selection is cleared in the same pass:
        // choosing "male_2" turns "male_1" off.
        for (CharacterData& c : shopData_Ref.characters) c.isSelected = Code(c.shortcode) == code;
        PlayerProfile::Instance()->SetSelectedCharacter(code);
    };
    std::string code = Code(character.shortcode);
    if (IsGuest()) {
        apply(code);
        SaveData();
        if (callback) callback(true);
        return;
    }
    if (APIManager* api = Api()) {
        // The lambda is copied into the callback, so that it can still run after this method has
        // returned.
        api->SelectCharacter_Call(code, true, [apply, code, callback](const SocialLoginResponse& response) {
            if (response.status) apply(code);
            if (callback) callback(response.status);
        });
    }
}

// Outfits of the selected character ----------------------------------------------------------

void ShopManager::PurchaseOrSelectOutfit(const std::string& outfit_shortcode, Result callback) {
    // Outfits are looked up only within the character that is selected now; without a selected,
    // bound preview nothing happens and the callback is not called.
    CharacterSelectionData* selected = GetSelectedCharacter();
    if (!selected || !selected->MyData) return;
    CharacterData& owner = *selected->MyData;
    for (OutFitData& outfit : owner.outfits) {
        if (Code(outfit.shortCode) != outfit_shortcode) continue;
        if (outfit.isPurchased) SelectOutfit(owner, outfit, std::move(callback));
        else BuyOutfit(owner, outfit, std::move(callback));
        return;
    }
}

void ShopManager::BuyOutfit(CharacterData& owner, OutFitData& outfit, Result callback) {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->CurrentCoins() < outfit.price) {
        engine::Log::Info("Show insufficient coins");
        return;
    }
    // Both codes are copied for the reply, for the same reason as in BuyCharacter.
    std::string ownerCode = Code(owner.shortcode), code = Code(outfit.shortCode);
    if (IsGuest()) {
        outfit.isPurchased = true;
        profile->DeductCoins(outfit.price);
        engine::Log::Info(code + " purchased");
        if (callback) callback(true);
        SaveData();
        return;
    }
    APIManager* api = Api();
    if (!api) return;
    api->PurchaseOutfit_Call(ownerCode, code, true, [this, ownerCode, code, callback](const SocialLoginResponse& response) {
        if (!response.status) {
            if (callback) callback(false);
            return;
        }
        // Finds the owner first and the outfit within it, since the outfit's code alone would
        // match the first character that has it.
        for (CharacterData& c : shopData_Ref.characters) {
            if (Code(c.shortcode) != ownerCode) continue;
            for (OutFitData& o : c.outfits) {
                if (Code(o.shortCode) != code) continue;
                o.isPurchased = true;
                engine::Log::Info(code + " purchased");
                DeductAndSendCoins(o.price, callback);
                return;
            }
        }
    });
}

void ShopManager::SelectOutfit(CharacterData& owner, OutFitData& outfit, Result callback) {
    std::string ownerCode = Code(owner.shortcode), code = Code(outfit.shortCode);
    // Only the owner's outfits are touched, so each other character keeps its own chosen outfit.
    // The profile is given the outfit's code without the owner's.
    auto apply = [this, ownerCode, code] {
        for (CharacterData& c : shopData_Ref.characters) {
            if (Code(c.shortcode) != ownerCode) continue;
            for (OutFitData& o : c.outfits) o.isSelected = Code(o.shortCode) == code;
        }
        PlayerProfile::Instance()->SetSelectedOutfit(code);
    };
    if (IsGuest()) {
        apply();
        SaveData();
        if (callback) callback(true);
        return;
    }
    if (APIManager* api = Api()) {
        api->SelectOutfit_Call(ownerCode, code, true, [apply, callback](const SocialLoginResponse& response) {
            if (response.status) apply();
            if (callback) callback(response.status);
        });
    }
}

// Paddles ------------------------------------------------------------------------------------

void ShopManager::PurchaseOrSelectPaddle(const std::string& paddle_shortcode, Result callback) {
    // Paddles belong to no character, so the code alone identifies one and no preview is involved.
    for (PaddleData& paddle : shopData_Ref.paddles) {
        if (Code(paddle.shortcode) != paddle_shortcode) continue;
        if (paddle.isPurchased) SelectPaddle(paddle, std::move(callback));
        else BuyPaddle(paddle, std::move(callback));
        return;
    }
}

// Follows the same steps as BuyCharacter: price check, local settlement for a guest, otherwise a
// request followed by the coin update.
void ShopManager::BuyPaddle(PaddleData& paddle, Result callback) {
    PlayerProfile* profile = PlayerProfile::Instance();
    if (profile->CurrentCoins() < paddle.price) {
        engine::Log::Info("Show insufficient coins");
        return;
    }
    std::string code = Code(paddle.shortcode);
    if (IsGuest()) {
        paddle.isPurchased = true;
        profile->DeductCoins(paddle.price);
        if (callback) callback(true);
        SaveData();
        return;
    }
    APIManager* api = Api();
    if (!api) return;
    api->PurchasePaddle_Call(code, true, [this, code, callback](const SocialLoginResponse& response) {
        if (!response.status) {
            if (callback) callback(false);
            return;
        }
        // Looked up again by code, because the list may have been replaced while the request was
        // under way.
        for (PaddleData& p : shopData_Ref.paddles) {
            if (Code(p.shortcode) != code) continue;
            p.isPurchased = true;
            engine::Log::Info(code + " purchased");
            DeductAndSendCoins(p.price, callback);
            return;
        }
    });
}

void ShopManager::SelectPaddle(PaddleData& paddle, Result callback) {
    std::string code = Code(paddle.shortcode);
    // Captures the code by value, since the copy kept for the reply outlives this call. One pass
    // leaves just the paddles with this code selected.
    auto apply = [this, code] {
        for (PaddleData& p : shopData_Ref.paddles) p.isSelected = Code(p.shortcode) == code;
        PlayerProfile::Instance()->SetSelectedPaddle(code);
    };
    if (IsGuest()) {
        apply();
        SaveData();
        if (callback) callback(true);
        return;
    }
    if (APIManager* api = Api()) {
        // The selection changes only on success, while the callback hears of either outcome.
        api->SelectPaddle_Call(code, true, [apply, callback](const SocialLoginResponse& response) {
            if (response.status) apply();
            if (callback) callback(response.status);
        });
    }
}
