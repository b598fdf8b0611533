#pragma once
#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The status labels of three cosmetic slots: "Purchase" until owned, then "Selected" or
// "Select"; the price display only while not owned.
struct CosmeticSlots {
    std::array<engine::GameObject*, 3> priceContainers{};
    std::array<engine::ui::Text*, 3> statusTexts{};

    // owned and selected, per slot. Returns the selected slot, or -1.
    int Refresh(const std::array<bool, 3>& purchased, const std::array<bool, 3>& selected) const {
        int selectedSlot = -1;
        for (size_t i = 0; i < 3; ++i) {
            if (priceContainers[i]) priceContainers[i]->SetActive(!purchased[i]);
            const char* status = !purchased[i] ? "Purchase" : selected[i] ? "Selected" : "Select";
            if (statusTexts[i]) statusTexts[i]->text = status;
            if (purchased[i] && selected[i]) selectedSlot = static_cast<int>(i);
        }
        return selectedSlot;
    }
};
