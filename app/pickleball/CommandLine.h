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
    std::string uiDump;      // JSON of the shown buttons' screen rectangles, written after the last frame
    std::string screen;      // a home-scene screen to open at once (a ScreensEnum name)
    std::string mode;        // "training": an offline match at once, as a guest
    bool autoplay = false;   // the local player and its buttons under the autopilot
    std::optional<double> autoplaySkill;  // how well the autopilot plays a training match, 0 to 1
    std::string bot;         // the training bot's difficulty: "easy", "normal" or "hard"; empty: the stored one
    std::optional<int> matches;  // exit 0 after this many finished matches
    std::string eventLog;    // match log, one JSON object a line
    std::string login;       // "guest", "facebook" or "apple": sign in that way at start
    std::string identity;    // who the sign-in stand-ins sign in as: "id" or "id:name"
    int maxScore = 0;        // the match-point score; 0 keeps the configured or scene value
    std::string rooms;       // the room service's address, HOST:PORT
    std::string backend;     // the backend's address, e.g. http://127.0.0.1:8080

    // Parses argv; returns an exit code when the program should stop (help, version, bad flags).
    std::optional<int> Parse(int argc, char** argv);
};
