#pragma once
#include <array>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/base/profile/BotDifficulty.h"

// A flat rectangle on the ground: where a serve marker is drawn.
struct GroundMarker {
    glm::vec3 center{0.0f};
    glm::vec2 size{1.0f};
    bool operator==(const GroundMarker&) const = default;
};

struct CameraPose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    bool operator==(const CameraPose&) const = default;
};

// Every value of the play scene that the code reads and never sets, as held in
// assets/play/court.json.
struct PlaySceneData {
    // A character's shot window when the court file gives none (the bot's is the player's).
    static constexpr glm::vec3 DefaultShotWindowSize{2.6f, 2.2f, 1.6f};
    struct Court {
        float centerLineX = 30.156f;
        float width = 6.096f;
        float teamABaselineZ = 10.3f;
        float teamAKitchenLineZ = 14.871f;
        float netZ = 17.005f;
        float teamBKitchenLineZ = 19.139f;
        float teamBBaselineZ = 23.71f;
        float lineWidth = 0.05f;
        float netHeight = 0.914f;
        float netThickness = 0.06f;
        float netOverhang = 0.3f;
        float runOffX = 3.5f;
        float runOffZ = 4.5f;
        float wallHeight = 5.0f;
        float wallThickness = 0.4f;
        float outVolumeHeight = 0.25f;
        float kitchenVolumeHeight = 0.3f;
        glm::vec3 midWayCenter{30.156f, 5.0f, 17.005f};
        glm::vec3 midWaySize{14.0f, 8.0f, 0.5f};
        float groundBounciness = 0.0f;
        float groundFriction = 0.2f;

        float leftX() const { return centerLineX - width / 2; }
        float rightX() const { return centerLineX + width / 2; }
        bool operator==(const Court&) const = default;
    } court;
    glm::vec3 courtCenterPoint{30.156f, 0.0f, 17.005f};
    // The six spot lists of the rules engine, two entries each, by field name.
    std::map<std::string, std::vector<glm::vec3>> positions;
    // The four marker lists, two entries each, by field name.
    std::map<std::string, std::vector<GroundMarker>> markers;

    int maxMatchScore = 11;
    int currentServerNumber = 1;

    CameraPose teamACamera;
    CameraPose teamBCamera;
    float fieldOfView = 55.0f;
    float cameraMovementSpeed = 3.0f;
    int cameraFollow = 0;
    bool followLocalPlayerOffline = true;

    // The physics' gravity while the play scene runs.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    struct Ball {
        glm::vec3 initialPosition{34.2f, 1.08f, 10.0f};
        glm::vec3 standCenter{34.2f, 0.5f, 10.0f};
        glm::vec3 standSize{0.3f, 1.0f, 0.3f};
        float radius = 0.06f;
        float mass = 0.026f;
        float drag = 0.7f;
        float bounciness = 0.72f;
        float friction = 0.2f;
        bool operator==(const Ball&) const = default;
    } ball;
    struct Player {
        int shotForce = 10;
        bool autoMoveTowardsBall = false;
        glm::vec3 shotWindowSize = DefaultShotWindowSize;
        glm::vec3 shotWindowCenter{0.0f, 1.0f, 0.5f};
        // Offline swings: open this long for the ball, then this long before the next.
        float shotWindowSeconds = 0.0f;
        float swingRecoverySeconds = 0.0f;
        bool operator==(const Player&) const = default;
    } player;
    struct Aim {
        float speed = 0.25f;
        float maxX = 2.6f;
        float maxZ = 2.2f;
        float restDistanceAhead = 10.5f;
        bool operator==(const Aim&) const = default;
    } aim;
    // The bot's reticle moves this far per step; it aims with a single step.
    float botReticleSpeed = 0.25f;
    // How long before the ball reaches it the bot swings (0: as soon as it is in place).
    float botSwingLeadSeconds = 0.0f;
    // How long before the ball arrives the offline autopilot lets go of the aim stick.
    float autopilotSwingLeadSeconds = 0.0f;
    // What the bot's difficulty changes, indexed by BotDifficulty: its running speed, its
    // wait before serving, how much of the reticle's range it aims over (across and along) and
    // its reach. A level takes what it leaves out from the bot's own values (the player's shot
    // window when the bot gives none).
    struct BotLevel {
        float playerSpeed = 6.0f;
        float servingCoolDown = 1.5f;
        float aimSpread = 1.0f;
        // Along the court; aimSpread when a level gives none.
        float aimDepthSpread = 1.0f;
        glm::vec3 shotWindowSize = DefaultShotWindowSize;
        bool operator==(const BotLevel&) const = default;
    };
    std::array<BotLevel, 3> botLevels{};
    const BotLevel& Level(BotDifficulty difficulty) const { return botLevels[static_cast<size_t>(difficulty)]; }
    glm::vec3 botHomePoint{30.156f, 0.0f, 23.2f};
    std::vector<std::string> singlePlayersList;
    std::vector<std::string> botPlayersList;
    // The networked match: how fast a client's ball copy closes on the master's (per second
    // of physics time), and the reticle colours of one's own player and of the others.
    struct Online {
        float ballSmoothness = 1.0f;
        glm::vec4 myAimColour{1.0f, 0.85f, 0.1f, 1.0f};
        glm::vec4 otherAimColour{0.95f, 0.40f, 0.35f, 0.8f};
        bool operator==(const Online&) const = default;
    } online;
    float paddleHitVolume = 0.9f;
    float bounceVolume = 0.6f;

    static const char* const PositionListNames[6];
    static const char* const MarkerListNames[4];

    bool operator==(const PlaySceneData&) const = default;

    // Reads the file; nothing (and the reason) when it is missing or incomplete.
    static std::optional<PlaySceneData> Load(const std::filesystem::path& file, std::string& error);
    // The court the game was built with (the shipped court file's values).
    static PlaySceneData BuiltIn();
    // The file's values, or the built-in court (and a log line) when the file cannot be used.
    static PlaySceneData LoadOrBuiltIn(const std::filesystem::path& file);
    // assets/play/court.json, read once and kept.
    static const PlaySceneData& Default();
};
