#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/base/vocabulary/HubEvent.h"
#include "game/base/profile/IStartingCosmetics.h"
#include "game/services/rest/LoginRecords.h"
#include "game/services/rest/RequestFailure.h"
#include "game/services/rest/ShopRecords.h"

class CharacterSelectionData;

// The catalogue of characters, outfits and paddles with the player's ownership and
// selection flags, and every purchase and selection. A guest's catalogue lives in the
// settings store ("shop_data"); a signed-in player's comes from the backend.
class ShopManager : public engine::Component, public IStartingCosmetics {
public:
    using Result = std::function<void(bool)>;

    ShopData shopData_Ref;
    std::vector<CharacterSelectionData*> characterSelectionDataList;
    // Raised once a loaded catalogue has been bound to the previews (which it hides): a
    // signed-in player's catalogue arrives after the home screen is already shown.
    HubEvent<> onCatalogueLoaded{"onCatalogueLoaded"};

    void LoadData();
    StartingCosmetics SelectedCosmetics() const override;
    void SaveData();
    void PurchaseOrSelectCharacter(const std::string& character_shortcode, Result callback);
    void PurchaseOrSelectCharacter(int characterIndexID, Result callback);
    void PurchaseOrSelectOutfit(const std::string& outfit_shortcode, Result callback);
    void PurchaseOrSelectPaddle(const std::string& paddle_shortcode, Result callback);
    CharacterSelectionData* GetSelectedCharacter() const;
    CharacterSelectionData* GetCharacterByID(int id) const;
    int GetCharacterCount() const { return static_cast<int>(shopData_Ref.characters.size()); }

    // The catalogue of a new guest: everything at its price, the first of each kind owned and selected.
    static ShopData DefaultCatalogue();

private:
    using Answer = std::function<void(const SocialLoginResponse&)>;
    using Failed = std::function<void(const RequestFailure&)>;
    // How one item is bought: its price, finding its record again when an answer arrives
    // (the catalogue may have been replaced meanwhile), the backend request, and the
    // "<code> purchased" log line for a guest and for a signed-in player.
    struct Purchase {
        int price = 0;
        std::function<bool*()> purchasedFlag;
        std::function<void(Answer, Failed)> send;
        std::string purchasedLog;
        bool logForGuest = false;
        bool logWhenSignedIn = false;
    };
    // How one item is selected: the flag and profile changes, and the backend request.
    struct Selection {
        std::function<void()> apply;
        std::function<void(Answer, Failed)> send;
    };

    void BindPreviews();
    bool IsGuest() const;
    // Tells the player and the screen that the request brought nothing.
    Failed Failing(const char* title, Result callback);
    void Buy(Purchase purchase, Result callback);
    void Select(Selection selection, Result callback);
    void PurchaseOrSelect(bool owned, Purchase purchase, Selection selection, Result callback);
    void PurchaseOrSelectCharacter(CharacterData& character, Result callback);
    Purchase CharacterPurchase(const CharacterData& character);
    Selection CharacterSelection(const CharacterData& character);
};
