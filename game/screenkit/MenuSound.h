#pragma once
#include <functional>

// What the menus ask of the game's sound player: the button-tap click and the two volume
// channels. The sound player installs itself here when it is created; until then a tap is
// silent and a volume change is only remembered in the settings store.
class MenuSound {
public:
    struct Player {
        std::function<void()> playButtonTap;
        std::function<void(float)> onMusicChange;
        std::function<void(float)> onSoundChange;
    };

    static void Install(Player player);
    static void Uninstall();
    static bool installed();

    static void PlayButtonTap();
    static void OnMusicChange(float value);
    static void OnSoundChange(float value);
};
