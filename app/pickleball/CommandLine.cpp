#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "game/ui/ScreensEnum.h"

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Pickleball: a 3D pickleball game", "pickleball"};
    app.set_version_flag("--version", std::string("pickleball ") + PICKLEBALL_VERSION);
    app.add_flag("--headless", headless, "Run with no window and no audio device");
    app.add_flag("--realtime", realtime, "In headless mode, keep to real time instead of running flat out");
    app.add_option("--seed", seed, "Seed of the game's random source");
    app.add_option("--data-dir", dataDir, "Directory that keeps player data");
    app.add_option("--config", configFile, "Settings file (a JSON object)")->check(CLI::ExistingFile);
    app.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "After the last frame (--frames, 60 by default), write the window's picture to this PNG file");
    app.add_option("--screen", screen, "Open this home-scene screen at once, as a guest (HomeScreen, ShopScreen, ...)")
        ->check([](const std::string& name) { return ParseScreensEnum(name) ? std::string() : "no screen called " + name; });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    if (!screenshot.empty() && headless) {
        std::fprintf(stderr, "pickleball: --screenshot needs a window; leave out --headless (use xvfb-run without a display)\n");
        return 2;
    }
    if (!screenshot.empty() && !frames) frames = 60;
    return std::nullopt;
}
