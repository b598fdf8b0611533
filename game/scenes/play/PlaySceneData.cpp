/*
 * Reads the play scene's values from JSON and falls back to the court built into the program when
 * the file cannot be used. Parse serves both sources: it starts from the struct's defaults,
 * demands the main sections and lets many single fields be left out. It reports a problem by
 * throwing, which Load turns into an error text and LoadOrBuiltIn into a log line and the built-in
 * values. A file is therefore taken whole or not at all. Default() does this once and shares the
 * result with the whole process.
 */
#include "game/scenes/play/PlaySceneData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/JsonRecord.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "game/base/profile/BotDifficulty.h"
#include "game/scenes/play/BuiltInCourt.h"

// Each name is both the key in the court file and the key in the positions map, where other code
// looks it up by literal text. The spelling, "Recieve" included, therefore has to change
// everywhere at once or not at all.
const char* const PlaySceneData::PositionListNames[6] = {
    "Team_A_Server_Position",
    "Team_B_Server_Position",
    "Team_A_Serve_Right_Recieve_Position",
    "Team_A_Serve_Left_Recieve_Position",
    "Team_B_Serve_Right_Recieve_Position",
    "Team_B_Serve_Left_Recieve_Position",
};
const char* const PlaySceneData::MarkerListNames[4] = {
    "Team_A_Serve_OutsidePositions",
    "Team_B_Serve_OutsidePositions",
    "Team_A_Serve_NonServing_Positions",
    "Team_B_Serve_NonServing_Positions",
};

namespace {

using Json = nlohmann::json;

// Exactly three numbers are accepted: a longer list is refused rather than cut short, and text in
// place of a number makes get throw.
glm::vec3 Vec3(const Json& j) {
    if (!j.is_array() || j.size() != 3) throw std::invalid_argument("a point [x, y, z] is needed");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

glm::vec4 Colour(const Json& j) {
    if (!j.is_array() || j.size() != 4) throw std::invalid_argument("a colour [r, g, b, a] is needed");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
}

// The second number is a length along z but lands in the vector's y.
glm::vec2 Vec2(const Json& j) {
    if (!j.is_array() || j.size() != 2) throw std::invalid_argument("a size [x, z] is needed");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Callers count on a missing key leaving the field as it was, which is why defaults are always put
// in place before the call.
template <class T>
void Take(const Json& j, const char* key, T& field) {
    engine::json::ReadField(j, key, field);
}

// A missing key keeps the present value, but a key with a bad value throws: a gravity of [0,
// -9.81] rejects the whole file.
void TakePoint(const Json& j, const char* key, glm::vec3& field) {
    if (auto it = j.find(key); it != j.end()) field = Vec3(*it);
}

// Both parts are required, since at() throws when a key is missing.
CameraPose Pose(const Json& j) { return {Vec3(j.at("position")), Vec3(j.at("euler"))}; }

// Sections fetched from the root with at() are required and throw when missing; physics, online
// and sound are looked up with find and may be absent. The order of the sections matters, because
// the bot's values start from those of the player and the aim.
PlaySceneData Parse(const Json& root) {
    PlaySceneData data;
    const Json& c = root.at("court");
    auto& court = data.court;
    Take(c, "centerLineX", court.centerLineX);
    Take(c, "width", court.width);
    Take(c, "teamABaselineZ", court.teamABaselineZ);
    Take(c, "teamAKitchenLineZ", court.teamAKitchenLineZ);
    Take(c, "netZ", court.netZ);
    Take(c, "teamBKitchenLineZ", court.teamBKitchenLineZ);
    Take(c, "teamBBaselineZ", court.teamBBaselineZ);
    Take(c, "lineWidth", court.lineWidth);
    Take(c, "netHeight", court.netHeight);
    Take(c, "netThickness", court.netThickness);
    Take(c, "netOverhang", court.netOverhang);
    Take(c, "runOffX", court.runOffX);
    Take(c, "runOffZ", court.runOffZ);
    Take(c, "wallHeight", court.wallHeight);
    Take(c, "wallThickness", court.wallThickness);
    Take(c, "outVolumeHeight", court.outVolumeHeight);
    Take(c, "kitchenVolumeHeight", court.kitchenVolumeHeight);
    Take(c, "groundBounciness", court.groundBounciness);
    Take(c, "groundFriction", court.groundFriction);
    // The detector may be left out, which keeps the default box at the net, but once given it
    // needs both centre and size.
    if (auto it = c.find("midWayDetector"); it != c.end()) {
        court.midWayCenter = Vec3(it->at("center"));
        court.midWaySize = Vec3(it->at("size"));
    }
    data.courtCenterPoint = Vec3(root.at("courtCenterPoint"));

    const Json& positions = root.at("positions");
    for (const char* name : PlaySceneData::PositionListNames) {
        const Json& list = positions.at(name);
        // Spawn code later reads entry 0 as the right spot and entry 1 as the left without
        // checking, so the count is settled here.
        if (!list.is_array() || list.size() != 2) throw std::invalid_argument(std::string(name) + " needs two spots");
        for (const Json& p : list) data.positions[name].push_back(Vec3(p));
    }
    const Json& markers = root.at("markers");
    for (const char* name : PlaySceneData::MarkerListNames) {
        const Json& list = markers.at(name);
        if (!list.is_array() || list.size() != 2) throw std::invalid_argument(std::string(name) + " needs two markers");
        for (const Json& m : list) data.markers[name].push_back({Vec3(m.at("center")), Vec2(m.at("size"))});
    }

    const Json& rules = root.at("rules");
    Take(rules, "maxMatchScore", data.maxMatchScore);
    Take(rules, "CurrentServerNumber", data.currentServerNumber);
    // Tested after the read, so a file without the key passes with the default of 11, while a 0 or
    // a negative score is refused.
    if (data.maxMatchScore < 1) throw std::invalid_argument("maxMatchScore must be at least 1");

    const Json& camera = root.at("camera");
    data.teamACamera = Pose(camera.at("team_A_CameraPosition"));
    data.teamBCamera = Pose(camera.at("team_B_CameraPosition"));
    Take(camera, "fieldOfView", data.fieldOfView);
    Take(camera, "cameraMovementSpeed", data.cameraMovementSpeed);
    Take(camera, "cameraFollow", data.cameraFollow);
    Take(camera, "followLocalPlayerOffline", data.followLocalPlayerOffline);

    if (auto it = root.find("physics"); it != root.end()) TakePoint(*it, "gravity", data.gravity);

    const Json& ball = root.at("ball");
    TakePoint(ball, "initialPosition", data.ball.initialPosition);
    TakePoint(ball, "standCenter", data.ball.standCenter);
    TakePoint(ball, "standSize", data.ball.standSize);
    Take(ball, "radius", data.ball.radius);
    Take(ball, "mass", data.ball.mass);
    Take(ball, "drag", data.ball.drag);
    Take(ball, "bounciness", data.ball.bounciness);
    Take(ball, "friction", data.ball.friction);

    const Json& player = root.at("player");
    Take(player, "shotForce", data.player.shotForce);
    // The key has to match the file letter for letter, odd spelling included; under another
    // spelling the field would just keep its default.
    Take(player, "AutoMoveTowradsBall", data.player.autoMoveTowardsBall);
    TakePoint(player, "shotWindowSize", data.player.shotWindowSize);
    TakePoint(player, "shotWindowCenter", data.player.shotWindowCenter);
    Take(player, "shotWindowSeconds", data.player.shotWindowSeconds);
    Take(player, "swingRecoverySeconds", data.player.swingRecoverySeconds);
    Take(player, "autopilotSwingLeadSeconds", data.autopilotSwingLeadSeconds);

    const Json& aim = root.at("aim");
    Take(aim, "speed", data.aim.speed);
    Take(aim, "max_X_Point", data.aim.maxX);
    Take(aim, "max_Z_Point", data.aim.maxZ);
    Take(aim, "restDistanceAhead", data.aim.restDistanceAhead);

    TakePoint(root.at("bot"), "playerCenterPosition", data.botHomePoint);
    // The bot starts from the player's reticle speed, so the aim section must already be read.
    // With an aim speed of 0.3 and no reticleSpeed, the bot gets 0.3 and not the struct's 0.25.
    data.botReticleSpeed = data.aim.speed;
    Take(root.at("bot"), "reticleSpeed", data.botReticleSpeed);
    Take(root.at("bot"), "swingLeadSeconds", data.botSwingLeadSeconds);
    // Gathers the bot's own values, which then seed every level. A shot window is thus sought in
    // the level, then the bot, then the player, and last in the struct's default.
    PlaySceneData::BotLevel botDefaults;
    Take(root.at("bot"), "maxServingCoolDownTime", botDefaults.servingCoolDown);
    botDefaults.shotWindowSize = data.player.shotWindowSize;
    TakePoint(root.at("bot"), "shotWindowSize", botDefaults.shotWindowSize);
    // Filling comes before the difficulties are read, so a level that is missing from the file is
    // still complete.
    data.botLevels.fill(botDefaults);
    if (auto levels = root.at("bot").find("difficulties"); levels != root.at("bot").end()) {
        for (BotDifficulty d : {BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard}) {
            auto it = levels->find(BotDifficultyChoice::Name(d));
            if (it == levels->end()) continue;
            // The enum's value is the index, here and in Level(), so the three difficulties must
            // stay numbered 0 to 2.
            auto& level = data.botLevels[static_cast<size_t>(d)];
            Take(*it, "playerSpeed", level.playerSpeed);
            Take(*it, "maxServingCoolDownTime", level.servingCoolDown);
            Take(*it, "aimSpread", level.aimSpread);
            // The depth follows the level's spread unless it has its own value. An aimSpread of
            // 0.6 alone gives 0.6 both ways; with an aimDepthSpread of 0.8 it gives 0.6 across and
            // 0.8 along. Swapping these two lines would lose the 0.8.
            level.aimDepthSpread = level.aimSpread;
            Take(*it, "aimDepthSpread", level.aimDepthSpread);
            TakePoint(*it, "shotWindowSize", level.shotWindowSize);
        }
    }
    const Json& characters = root.at("characters");
    Take(characters, "singlePlayersList", data.singlePlayersList);
    Take(characters, "botPlayersList", data.botPlayersList);
    // Both lists start empty, so a missing key is refused just like an empty list.
    if (data.singlePlayersList.empty() || data.botPlayersList.empty())
        throw std::invalid_argument("the character lists must not be empty");
    if (auto it = root.find("online"); it != root.end()) {
        Take(*it, "ballSmoothness", data.online.ballSmoothness);
        if (auto c = it->find("myAimColour"); c != it->end()) data.online.myAimColour = Colour(*c);
        if (auto c = it->find("otherAimColour"); c != it->end()) data.online.otherAimColour = Colour(*c);
    }
    if (auto it = root.find("sound"); it != root.end()) {
        Take(*it, "paddleHitVolume", data.paddleHitVolume);
        Take(*it, "bounceVolume", data.bounceVolume);
    }
    return data;
}

}  // namespace

std::optional<PlaySceneData> PlaySceneData::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    // Catches broken JSON, missing keys, wrong types and the checks in Parse alike, and puts the
    // file's name before the reason.
    try {
        return Parse(Json::parse(in));
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return std::nullopt;
    }
}

// Nothing is caught here, so a key that becomes required in Parse has to be added to the built-in
// text as well.
PlaySceneData PlaySceneData::BuiltIn() {
    // The text is the shipped file, which the tests load, so it always parses.
    return Parse(Json::parse(BuiltInCourt::Json()));
}

PlaySceneData PlaySceneData::LoadOrBuiltIn(const std::filesystem::path& file) {
    std::string error;
    if (auto loaded = Load(file, error)) return *loaded;
    engine::Log::Error("play scene values: " + error + "; using the built-in court");
    return BuiltIn();
}

const PlaySceneData& PlaySceneData::Default() {
    // A local static is initialised on the first call, even with several threads, so a change to
    // the file shows only after a restart. The reference stays valid while the process runs.
    static const PlaySceneData data = LoadOrBuiltIn(engine::Paths::AssetsDirectory() / "play" / "court.json");
    return data;
}
