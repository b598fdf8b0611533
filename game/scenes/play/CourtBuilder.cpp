/*
 * Turns the court values of PlaySceneData into scene objects under one "Court" node and hands the
 * rules engine the spots and markers it needs. Build first derives the shared measures, then lays
 * the floor, lines, net, walls, trigger volumes and ball stand, and fills in the rules last. What
 * is seen and what is touched are kept apart: the painted patches have no collider, and the out
 * and kitchen volumes have no renderer. Team A's side is the one with the lower z throughout.
 */
#include "game/scenes/play/CourtBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/vocabulary/ConstantKeys.h"
#include "game/base/vocabulary/CourtLayers.h"
#include "game/base/vocabulary/DetectTrigger.h"
#include "game/gameplay/ball/BallMidWayDetector.h"
#include "game/gameplay/rules/GameEngine.h"
#include "game/gameplay/rules/ServeMarkerObjects.h"
#include "game/scenes/play/BallStandBuilder.h"

namespace {

using engine::GameObject;

const glm::vec4 RunOffColour{0.20f, 0.45f, 0.30f, 1.0f};
const glm::vec4 CourtColour{0.16f, 0.36f, 0.62f, 1.0f};
const glm::vec4 KitchenColour{0.22f, 0.44f, 0.70f, 1.0f};
const glm::vec4 LineColour{0.96f, 0.96f, 0.96f, 1.0f};
// See-through enough that a reticle just behind the net stays visible from the baseline.
const glm::vec4 NetColour{0.08f, 0.08f, 0.10f, 0.4f};
const glm::vec4 WallColour{0.15f, 0.18f, 0.22f, 1.0f};
const glm::vec4 ServeBoxColour{0.98f, 0.82f, 0.25f, 0.45f};
const glm::vec4 ServeSpotColour{0.98f, 0.55f, 0.20f, 0.8f};

// Sets the position through SetPosition, not SetLocalPosition, so callers give court coordinates
// even for a child of an object that is itself off the origin, such as the net's tape or a wall's
// kerb.
GameObject* Node(const std::string& name, engine::Transform* parent, const glm::vec3& position) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().SetPosition(position);
    return object;
}

// The material is named after the object, so the object must have its final name before this is
// called.
void Draw(GameObject& object, std::shared_ptr<engine::Mesh> mesh, const glm::vec4& colour) {
    auto* renderer = object.AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->SetMaterial(engine::Material::Colored(object.name(), colour));
}

// A flat coloured patch lying on the ground at a height that keeps it above what is below.
GameObject* Patch(const std::string& name, engine::Transform* parent, glm::vec3 center, glm::vec2 size,
                  const glm::vec4& colour) {
    GameObject* patch = Node(name, parent, center);
    Draw(*patch, engine::Mesh::Plane(size), colour);
    return patch;
}

// Adds a box collider but nothing visible; callers that want the volume seen draw on it or on a
// child. A trigger reports contact without stopping what enters it, while a solid volume blocks.
GameObject* Volume(const std::string& name, const std::string& tag, engine::Transform* parent, glm::vec3 center,
                   glm::vec3 size, bool trigger) {
    GameObject* volume = Node(name, parent, center);
    volume->SetTag(tag);
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return volume;
}

// Makes one empty node for each point, in the order of the data, so an index into the result
// matches the index in the list. Names carry that index too: the first point of
// "Team_A_Server_Position" becomes "Team_A_Server_Position_0".
std::vector<engine::Transform*> Spots(const PlaySceneData& data, const char* list, engine::Transform* parent) {
    std::vector<engine::Transform*> spots;
    const auto& points = data.positions.at(list);
    for (size_t i = 0; i < points.size(); ++i)
        spots.push_back(&Node(std::string(list) + "_" + std::to_string(i), parent, points[i])->transform());
    return spots;
}

// Like Spots, keeps the order of the data, but makes visible patches. They start inactive, so no
// marker shows until something turns it on.
std::vector<GameObject*> Markers(const PlaySceneData& data, const char* list, engine::Transform* parent,
                                 const glm::vec4& colour) {
    std::vector<GameObject*> markers;
    const auto& entries = data.markers.at(list);
    for (size_t i = 0; i < entries.size(); ++i) {
        GameObject* marker = Patch(std::string(list) + "_" + std::to_string(i), parent, entries[i].center, entries[i].size,
                                   colour);
        marker->SetActive(false);
        markers.push_back(marker);
    }
    return markers;
}

}  // namespace

// Reads the data without changing it and writes only to the fields of `rules` set at the end.
// Calling it again would build a second court beside the first, as nothing here looks for an
// existing one.
void CourtBuilder::Build(const PlaySceneData& data, GameEngine& rules) {
    const auto& c = data.court;
    const float cx = c.centerLineX;
    const float left = c.leftX();
    const float right = c.rightX();
    const float nearZ = c.teamABaselineZ;
    const float farZ = c.teamBBaselineZ;
    // Positive only while team B's baseline has the greater z; the patches, walls and out volumes
    // below rely on that order. With baselines at -6 and 6 and a run-off of 2, length is 12, midZ
    // is 0 and floorL is 16.
    const float length = farZ - nearZ;
    const float midZ = (nearZ + farZ) / 2;
    const float floorW = c.width + 2 * c.runOffX;
    const float floorL = length + 2 * c.runOffZ;

    GameObject* court = Node("Court", nullptr, {0, 0, 0});
    engine::Transform* root = &court->transform();

    // The floor: one solid slab whose top is the ground plane.
    GameObject* ground = Volume("Ground", ConstantKeys::GROUND_TAG, root, {cx, -0.25f, midZ}, {floorW + 2, 0.5f, floorL + 2},
                                false);
    // The slab is centred at -0.25 and 0.5 thick, which puts its top at y = 0. It reaches one unit
    // past the run-off on each side, so there is still ground beneath walls up to that thickness.
    auto* groundBox = ground->GetComponent<engine::BoxCollider>();
    groundBox->SetBounciness(c.groundBounciness);
    groundBox->SetFriction(c.groundFriction);
    Patch("RunOff", root, {cx, 0.0f, midZ}, {floorW, floorL}, RunOffColour);
    Patch("CourtSurface", root, {cx, 0.002f, midZ}, {c.width, length}, CourtColour);
    // Each side's depth is measured on its own from the net, so the two kitchens need not be
    // equal. Both come out positive only with line A below netZ and line B above it.
    float kitchenDepthA = c.netZ - c.teamAKitchenLineZ;
    float kitchenDepthB = c.teamBKitchenLineZ - c.netZ;
    Patch("KitchenSurface_A", root, {cx, 0.003f, c.teamAKitchenLineZ + kitchenDepthA / 2}, {c.width, kitchenDepthA},
          KitchenColour);
    Patch("KitchenSurface_B", root, {cx, 0.003f, c.netZ + kitchenDepthB / 2}, {c.width, kitchenDepthB}, KitchenColour);

    // Lines: baselines, sidelines, kitchen lines and the two centre lines of the service boxes.
    const float lw = c.lineWidth;
    const float lineY = 0.004f;
    // Sidelines are centred on the court's edge and stick out by half a line width. The extra lw
    // makes the baselines reach just as far, which closes the corners: for width 6 and lw 0.05 a
    // baseline is 6.05 long.
    Patch("Baseline_A", root, {cx, lineY, nearZ}, {c.width + lw, lw}, LineColour);
    Patch("Baseline_B", root, {cx, lineY, farZ}, {c.width + lw, lw}, LineColour);
    Patch("Sideline_Left", root, {left, lineY, midZ}, {lw, length}, LineColour);
    Patch("Sideline_Right", root, {right, lineY, midZ}, {lw, length}, LineColour);
    Patch("KitchenLine_A", root, {cx, lineY, c.teamAKitchenLineZ}, {c.width, lw}, LineColour);
    Patch("KitchenLine_B", root, {cx, lineY, c.teamBKitchenLineZ}, {c.width, lw}, LineColour);
    float serviceA = c.teamAKitchenLineZ - nearZ;
    float serviceB = farZ - c.teamBKitchenLineZ;
    Patch("CentreLine_A", root, {cx, lineY, nearZ + serviceA / 2}, {lw, serviceA}, LineColour);
    Patch("CentreLine_B", root, {cx, lineY, c.teamBKitchenLineZ + serviceB / 2}, {lw, serviceB}, LineColour);

    // The net, a little wider than the court, and its posts.
    float netWidth = c.width + 2 * c.netOverhang;
    GameObject* net = Volume("Net", ConstantKeys::NET_TAG, root, {cx, c.netHeight / 2, c.netZ},
                             {netWidth, c.netHeight, c.netThickness}, false);
    Draw(*net, engine::Mesh::Box({netWidth, c.netHeight, c.netThickness}), NetColour);
    // The tape is 0.06 high and centred 0.03 below the net's top, so the two tops are level. Being
    // 0.01 thicker, it stands 0.005 proud on either side and is not lost in the net's own faces.
    GameObject* tape = Node("NetTape", &net->transform(), {cx, c.netHeight - 0.03f, c.netZ});
    Draw(*tape, engine::Mesh::Box({netWidth, 0.06f, c.netThickness + 0.01f}), LineColour);
    for (float x : {cx - netWidth / 2, cx + netWidth / 2}) {
        // Raising the centre by 0.03 offsets the extra 0.06 of height, so the post starts at the
        // ground and ends 0.06 above the net. Posts are only drawn; the collider is the net's.
        GameObject* post = Node("NetPost", root, {x, c.netHeight / 2 + 0.03f, c.netZ});
        Draw(*post, engine::Mesh::Cylinder(0.04f, c.netHeight + 0.06f), WallColour);
    }

    // Walls round the run-off area.
    const float wallY = c.wallHeight / 2;
    const float t = c.wallThickness;
    struct WallSpec { const char* name; glm::vec3 center; glm::vec3 size; };
    // Each centre lies half a thickness beyond the run-off, so the inner face sits on its edge:
    // with nearZ -6, run-off 2 and t 0.2 the wall is centred at -8.1 and its inner face is at -8.
    // The back walls are 2 * t wider to close the corners that the side walls leave open.
    const WallSpec walls[] = {
        {"Wall_Back_A", {cx, wallY, nearZ - c.runOffZ - t / 2}, {floorW + 2 * t, c.wallHeight, t}},
        {"Wall_Back_B", {cx, wallY, farZ + c.runOffZ + t / 2}, {floorW + 2 * t, c.wallHeight, t}},
        {"Wall_Left", {left - c.runOffX - t / 2, wallY, midZ}, {t, c.wallHeight, floorL}},
        {"Wall_Right", {right + c.runOffX + t / 2, wallY, midZ}, {t, c.wallHeight, floorL}},
    };
    for (const auto& w : walls) {
        GameObject* wall = Volume(w.name, ConstantKeys::COURT_WALL_TAG, root, w.center, w.size, false);
        // Only a low kerb is drawn, so the wall never hides the court from the camera.
        GameObject* kerb = Node(std::string(w.name) + "_Kerb", &wall->transform(), {w.center.x, 0.3f, w.center.z});
        // Centred at 0.3 and 0.6 high, the kerb rests on the ground whatever the height of the
        // wall's collider.
        Draw(*kerb, engine::Mesh::Box({w.size.x, 0.6f, w.size.z}), WallColour);
    }

    // "Out": low slabs on the floor outside the lines, so a ball landing there meets one
    // before the ground while a ball in flight over the baseline does not.
    const float outY = c.outVolumeHeight / 2;
    const float outH = c.outVolumeHeight;
    const float sideW = c.runOffX;
    struct OutSpec { const char* name; glm::vec3 center; glm::vec3 size; };
    // The back slabs span the full floor width, corners included, while the side slabs stop at the
    // baselines. The four therefore meet without overlapping, and a point in a corner belongs to a
    // back slab only.
    const OutSpec outs[] = {
        {"Out_Back_A", {cx, outY, nearZ - c.runOffZ / 2}, {floorW, outH, c.runOffZ}},
        {"Out_Back_B", {cx, outY, farZ + c.runOffZ / 2}, {floorW, outH, c.runOffZ}},
        {"Out_Left", {left - sideW / 2, outY, midZ}, {sideW, outH, length}},
        {"Out_Right", {right + sideW / 2, outY, midZ}, {sideW, outH, length}},
    };
    // Triggers, so the ball passes through them and still bounces on the ground below.
    for (const auto& o : outs) Volume(o.name, ConstantKeys::BALL_OUT_TAG, root, o.center, o.size, true);

    // Kitchens: the feet volumes of the players meet these.
    const float kh = c.kitchenVolumeHeight;
    CourtLayers::Apply();
    Volume("KitchenArea_A", ConstantKeys::KITCHEN_AREA_TAG, root, {cx, kh / 2, c.teamAKitchenLineZ + kitchenDepthA / 2},
           {c.width, kh, kitchenDepthA}, true)
        ->SetLayer(CourtLayers::KITCHEN);
    Volume("KitchenArea_B", ConstantKeys::KITCHEN_AREA_TAG, root, {cx, kh / 2, c.netZ + kitchenDepthB / 2},
           {c.width, kh, kitchenDepthB}, true)
        ->SetLayer(CourtLayers::KITCHEN);

    // The stand the ball waits on before the first serve (no tag: touching it is no bounce).
    GameObject* stand = Volume("BallStand", "Untagged", root, data.ball.standCenter, data.ball.standSize, false);
    // The stand's node is at the centre of its volume, which is the origin BallStandBuilder
    // measures from. Both calls must get the same size, or the drawn stand and its collider would
    // part.
    BallStandBuilder::Build(*stand, data.ball.standSize);

    // The mid-way detector stands above the net, where only the ball passes.
    GameObject* midWay = Volume("BallMidWayDetector", "Untagged", root, c.midWayCenter, c.midWaySize, true);
    // Both components sit on the object that carries the trigger box.
    midWay->AddComponent<BallMidWayDetector>();
    midWay->AddComponent<DetectTrigger>();

    // Spots and markers of the rules engine.
    GameObject* spots = Node("CourtPositions", root, {0, 0, 0});
    engine::Transform* s = &spots->transform();
    // From here the rules receive pointers to nodes of this court, so the court has to stay in the
    // scene for as long as they are used.
    rules.courtCenterPoint = &Node("CourtCenterPoint", root, data.courtCenterPoint)->transform();
    rules.Team_A_Server_Position = Spots(data, "Team_A_Server_Position", s);
    rules.Team_B_Server_Position = Spots(data, "Team_B_Server_Position", s);
    rules.Team_A_Serve_Right_Recieve_Position = Spots(data, "Team_A_Serve_Right_Recieve_Position", s);
    rules.Team_A_Serve_Left_Recieve_Position = Spots(data, "Team_A_Serve_Left_Recieve_Position", s);
    rules.Team_B_Serve_Right_Recieve_Position = Spots(data, "Team_B_Serve_Right_Recieve_Position", s);
    rules.Team_B_Serve_Left_Recieve_Position = Spots(data, "Team_B_Serve_Left_Recieve_Position", s);
    // The marker lists are kept by a component on the "CourtPositions" node, and the rules get
    // that one component instead of four lists.
    auto* markers = spots->AddComponent<ServeMarkerObjects>();
    markers->Team_A_Serve_OutsidePositions = Markers(data, "Team_A_Serve_OutsidePositions", s, ServeBoxColour);
    markers->Team_B_Serve_OutsidePositions = Markers(data, "Team_B_Serve_OutsidePositions", s, ServeBoxColour);
    markers->Team_A_Serve_NonServing_Positions = Markers(data, "Team_A_Serve_NonServing_Positions", s, ServeSpotColour);
    markers->Team_B_Serve_NonServing_Positions = Markers(data, "Team_B_Serve_NonServing_Positions", s, ServeSpotColour);
    rules.serveMarkers = markers;
}
