/*
 * Keeps components in a sorted vector that can change while a visit walks it by index. Insert
 * moves the visit's cursor along, and Remove only blanks an entry, leaving the erasing to Settle.
 * Settle does not adjust the cursor, so it belongs outside a visit.
 */
#include "engine/core/ComponentSchedule.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

ComponentSchedule::Entry ComponentSchedule::EntryOf(const Component& component) {
    return Entry{component.gameObject().id(), component.instanceId(), const_cast<Component*>(&component)};
}

void ComponentSchedule::Insert(Component& component) {
    Entry entry = EntryOf(component);
    auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    size_t index = static_cast<size_t>(at - entries_.begin());
    entries_.insert(at, entry);
    // Keep the visit on the entry it is at.
    if (visiting_ && index <= cursor_) ++cursor_;
}

void ComponentSchedule::Remove(const Component& component) {
    Entry key = EntryOf(component);
    auto range = std::equal_range(entries_.begin(), entries_.end(), key);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->component == &component) {
            // Erasing here would shift later entries under a running visit.
            it->component = nullptr;
            holes_ = true;
        }
    }
}

bool ComponentSchedule::Contains(const Component& component) const {
    Entry key = EntryOf(component);
    auto range = std::equal_range(entries_.begin(), entries_.end(), key);
    for (auto it = range.first; it != range.second; ++it) {
        // A blanked entry fails this test, so a removed component counts as absent even before
        // Settle.
        if (it->component == &component) return true;
    }
    return false;
}

void ComponentSchedule::Settle() {
    if (!holes_) return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.component; }),
                   entries_.end());
    holes_ = false;
}

}  // namespace engine
