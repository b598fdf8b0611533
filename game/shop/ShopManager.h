#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/backend/api/ShopRecords.h"

class CharacterSelectionData;

// The catalogue of characters, outfits and paddles with the player's ownership and
// selection flags, and every purchase and selection. A guest's catalogue lives in the
// settings store ("shop_data"); a signed-in player's comes from the backend.
class ShopManager : public engine::Component {
public:
    using Result = std::function<void(bool)>;

    ShopData shopData_Ref;
    std::vector<CharacterSelectionData*> characterSelectionDataList;

    void LoadData();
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
    void BindPreviews();
    bool IsGuest() const;
    void BuyCharacter(CharacterData& character, Result callback);
    void SelectCharacter(CharacterData& character, Result callback);
    void BuyOutfit(CharacterData& owner, OutFitData& outfit, Result callback);
    void SelectOutfit(CharacterData& owner, OutFitData& outfit, Result callback);
    void BuyPaddle(PaddleData& paddle, Result callback);
    void SelectPaddle(PaddleData& paddle, Result callback);
    // The signed-in tail of every purchase: deduct the price, send the new total, report its status.
    void DeductAndSendCoins(int price, Result callback);
};
