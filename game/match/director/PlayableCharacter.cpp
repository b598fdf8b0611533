/*
 * Keeps the selection if it is not empty and canBuild accepts it, else logs a warning and returns
 * Default, which is not put to canBuild.
 */
#include "game/match/director/PlayableCharacter.h"

#include "engine/core/Log.h"

std::string PlayableCharacter::Choose(const std::string& selected,
                                      const std::function<bool(const std::string&)>& canBuild) {
    if (!selected.empty() && canBuild(selected)) return selected;
    engine::Log::Warning("the selected character \"" + selected + "\" cannot be played; playing the default \"" +
                         Default + "\"");
    return Default;
}
