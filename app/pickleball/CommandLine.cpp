/*
 * Turns argv into the fields of CommandLine with CLI11 and tells the caller whether to go on or to
 * stop with an exit code. Options are bound to fields by reference, so the parse fills the struct
 * directly and an option left out keeps its default. Checks on a single value run during the
 * parse; rules that span several options come after it, once the fields are filled.
 */
#include "CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>

#include "game/screenkit/ScreensEnum.h"
#include "game/services/online/RoomsAddress.h"

namespace {

// The text itself is checked, before CLI11 converts it: the conversion would take "-1" and
// anything past 2^64 - 1 as 2^64 - 1.
std::string CheckSeed(const std::string& text) {
    uint64_t seed = 0;
    // For an unsigned type from_chars takes no sign or leading space and stops at the first
    // non-digit. "12x" yields 12 but leaves end at the x, and 18446744073709551616 sets error to
    // out of range, so both are refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return "the seed must be a whole number from 0 to 18446744073709551615, not '" + text + "'";
    // CLI11 takes an empty string from a check as valid and other text as the error to show.
    return {};
}

std::string CheckDataDir(const std::string& text) {
    return text.empty() ? "the data directory must not be empty (leave --data-dir out for the per-user folder)" : std::string();
}

}  // namespace

std::optional<int> CommandLine::Parse(int argc, char** argv) {
    CLI::App app{"Pickleball: a 3D pickleball game", "pickleball"};
    app.set_version_flag("--version", std::string("pickleball ") + PICKLEBALL_VERSION);
    app.add_flag("--headless", headless, "Run with no window and no audio device");
    app.add_flag("--realtime", realtime, "In headless mode, keep to real time instead of running flat out");
    app.add_option("--seed", seed, "Seed of the game's random source, 0 to 18446744073709551615")->check(CheckSeed);
    app.add_option("--data-dir", dataDir, "Directory that keeps player data")->check(CheckDataDir);
    app.add_option("--config", configFile, "Settings file (a JSON object)")->check(CLI::ExistingFile);
    app.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", screenshot, "After the last frame (--frames, 60 by default), write the window's picture to this PNG file");
    app.add_option("--ui-dump", uiDump,
                   "After the last frame (--frames, 60 by default), write the shown buttons' and sticks' screen rectangles "
                   "to this JSON file");
    app.add_option("--screen", screen, "Open this home-scene screen at once, as a guest (HomeScreen, ShopScreen, ...)")
        ->check([](const std::string& name) { return ParseScreensEnum(name) ? std::string() : "no screen called " + name; });
    app.add_option("--mode", mode,
                   "Start a match at once, as a guest unless --login says otherwise: \"training\" plays the bot, "
                   "\"singles\" and \"doubles\" an online quick match, \"tournament\" an eight-player tournament")
        ->check(CLI::IsMember({"training", "singles", "doubles", "tournament"}));
    app.add_flag("--autoplay", autoplay, "The autopilot plays the local player and presses its buttons");
    app.add_option("--autoplay-skill", autoplaySkill,
                   "How well the autopilot plays a training match: 0 stands still and swings at once, 1 (the default) "
                   "plays its best")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--bot", bot, "The training bot's difficulty for this run (the mode screen's choice otherwise)")
        ->check(CLI::IsMember({"easy", "normal", "hard"}));
    app.add_option("--matches", matches, "Exit after this many finished matches")->check(CLI::PositiveNumber);
    app.add_option("--event-log", eventLog, "Write every match event to this file, one JSON object a line");
    app.add_option("--login", login, "Sign in at start: guest, facebook or apple")
        ->check(CLI::IsMember({"guest", "facebook", "apple"}));
    app.add_option("--identity", identity, "Who the Facebook or Apple stand-in signs in as: ID or ID:NAME (e.g. 1234:Ann)");
    // Zero lies outside the accepted range, so maxScore can keep 0 as its mark for "not given".
    app.add_option("--max-score", maxScore, "Play matches to this match-point score (1 to 99)")->check(CLI::Range(1, 99));
    // With TakeLast a repeated --rooms or --backend replaces the earlier one; CLI11's default for
    // a single value is to refuse the repeat.
    app.add_option("--rooms", rooms, "The room service's address, HOST:PORT (default 127.0.0.1:5056)")
        ->check([](const std::string& text) {
            return RoomsAddress::Parse(text) ? std::string() : "not HOST:PORT with a port from 1 to 65535: " + text;
        })
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.add_option("--backend", backend, "The backend's address (default http://127.0.0.1:8080)")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version land here too, since CLI11 throws for them: exit prints their text
        // and returns 0, while a bad option prints an error and returns a nonzero code.
        return app.exit(e);
    }
    if (!screenshot.empty() && headless) {
        std::fprintf(stderr, "pickleball: --screenshot needs a window; leave out --headless (use xvfb-run without a display)\n");
        return 2;
    }
    // Both files are written after the last frame, so the run must have one. This tests whether
    // --frames was given, not its value: an explicit --frames 0 stays 0.
    if ((!screenshot.empty() || !uiDump.empty()) && !frames) frames = 60;
    // The optional is tested for presence, so an explicit skill of 0 also counts as given.
    if (autoplaySkill && !autoplay) {
        std::fprintf(stderr, "pickleball: --autoplay-skill needs --autoplay\n");
        return 2;
    }
    if ((autoplay || matches) && mode.empty()) {
        std::fprintf(stderr, "pickleball: --autoplay and --matches need --mode training\n");
        return 2;
    }
    return std::nullopt;
}
