#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The options of the pickleball executable.
struct CommandLine {
    bool headless = false;
    bool realtime = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string configFile;
    std::optional<int64_t> frames;
    std::string screenshot;  // PNG written after the last frame
    std::string screen;      // a home-scene screen to open at once (a ScreensEnum name)

    // Parses argv; returns an exit code when the program should stop (help, version, bad flags).
    std::optional<int> Parse(int argc, char** argv);
};
