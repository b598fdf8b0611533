/*
 * Turns a notice from the settings store into the title and message of a popup. The kind picks the
 * case, and the notice's other fields then vary the wording: whether settings were read, which
 * keys were recovered, whether a copy was kept and whether saving still works.
 */
#include "game/screenkit/StoreNoticeText.h"

#include <algorithm>

#include "game/base/vocabulary/ConstantKeys.h"

namespace {
// Begins with a space because it is appended to a finished sentence.
constexpr const char* kNotSaved = " You can play on, but nothing from this session will be saved.";

bool Recovered(const engine::StoreNotice& notice, const std::string& key) {
    const auto& keys = notice.recoveredKeys;
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

StoreNoticeText StoreNoticeText::For(const engine::StoreNotice& notice) {
    using Kind = engine::StoreNotice::Kind;
    switch (notice.kind) {
        case Kind::HeldElsewhere:
            return {"Progress In Use",
                    notice.settingsRead ? "Another copy of the game holds your saved progress. You can play on, but "
                                          "nothing will be saved until you close it and restart."
                                        : "Another copy of the game holds your saved progress, so it could not be "
                                          "loaded. Nothing will be saved until you close it and restart."};
        case Kind::NotWritable:
            return {"Progress Not Saved",
                    std::string("The game may not write to its data folder, so your progress cannot be saved") +
                        (notice.settingsRead ? "." : " and could not be loaded.") + kNotSaved};
        case Kind::WriteFailed:
            return {"Progress Not Saved",
                    "Your progress could not be saved. You can play on, but what you earn from now on will be lost "
                    "when the game closes."};
        case Kind::Damaged: {
            std::string message =
                Recovered(notice, ConstantKeys::PLAYER_DATA)
                    ? "Your saved progress was damaged. Your player record and all else that could be read were recovered."
                : notice.recoveredKeys.empty()
                    ? "Your saved progress was damaged and nothing of it could be recovered."
                    : "Your saved progress was damaged. Some settings were recovered, but not your player record.";
            if (notice.keptAt) message += " A copy of the damaged file was kept.";
            // Independent of the kept copy: the message can end with either sentence, both or
            // neither.
            if (!notice.saving) message += " Nothing from this session will be saved.";
            return {"Progress Damaged", message};
        }
        case Kind::Foreign:
            return {"Progress Not Found",
                    std::string("The game's settings file belongs to another program. ") +
                        (notice.keptAt ? "It was set aside unchanged and the game starts afresh."
                                       : "It was left unchanged and the game starts afresh.") +
                        (notice.saving ? "" : kNotSaved)};
        case Kind::CannotCreate:
            return {"Progress Not Saved", std::string("The game cannot create its settings file.") + kNotSaved};
    }
    // Reached only by a kind that has no case above; it assumes the worst and says nothing will be
    // saved.
    return {"Progress Not Saved", std::string("The settings store reported a problem.") + kNotSaved};
}
