// The room and what rides and lies in it: the light, the floor and walls, the rail with the car, the
// elevator and the hanger the character hangs from, the field with its border and the prop kinds,
// the box under the car's resting place, and the camera trigger at the start of the field.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/render/primitives.h"
#include "engine/render/render_world.h"
#include "game/camera/camera_trigger.h"
#include "game/ride/horizontal_move.h"
#include "game/scene/cable.h"
#include "game/scene/procedural_art.h"
#include "game/scene/ride_values.h"
#include "game/scene/room_values.h"
#include "game/scene/scene_kit.h"
#include "game/scene/scene_parts.h"
#include "game/scene/scene_values.h"
#include "game/services/rotate.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using scene_kit::AddObject;
using scene_kit::AddShape;
using scene_kit::Lit;
namespace sv = scene_values;
namespace palette = scene_values::palette;
namespace d = scene_values::detail;

void AddSolidBox(GameObject& object, const Vector3& center, const Vector3& size) {
    auto& collider = object.AddComponent<engine::BoxCollider>();
    collider.SetCenter(center);
    collider.SetSize(size);
}

void BuildLight(engine::Scene& scene) {
    GameObject& sun = AddObject(scene, "Sun", nullptr, Vector3(0.0f), sv::light::kSunEuler);
    auto& light = sun.AddComponent<engine::DirectionalLight>();
    light.color = sv::light::kSunColor;
    light.intensity = sv::light::kSunIntensity;
    engine::RenderWorld& world = engine::RenderWorld::Of(scene);
    world.ambientSkyColor = sv::light::kAmbientSky;
    world.ambientGroundColor = sv::light::kAmbientGround;
    world.shadowColor = sv::light::kShadowColor;
}

void BuildWalls(engine::Scene& scene) {
    namespace r = sv::room;
    GameObject& room = AddObject(scene, "Room", nullptr);
    engine::Transform* t = &room.transform();
    // The floor: a tiled slab, solid for the props.
    // Its texture is one light and one dark tile each way, repeated.
    engine::Material floorLook{palette::kUiWhite, procedural_art::MakeFloorTexture(r::kFloorTileTexels)};
    auto floorMesh = engine::MakeBox(r::kFloorSize);
    for (auto& uv : floorMesh->uvs) uv *= static_cast<float>(r::kFloorTiles / 2);
    GameObject& floor = AddShape(scene, "Floor", t, floorMesh, floorLook, r::kFloorCenter);
    AddSolidBox(floor, Vector3(0.0f), r::kFloorSize);

    AddShape(scene, "BackWall", t, engine::MakeBox(r::kBackWallSize), Lit(palette::kBackWall),
             r::kBackWallCenter);
    auto sideWall = engine::MakeBox(r::kSideWallSize);
    AddShape(scene, "LeftWall", t, sideWall, Lit(palette::kSideWall), r::kLeftWallCenter);
    AddShape(scene, "RightWall", t, sideWall, Lit(palette::kSideWall), r::kRightWallCenter);
    AddShape(scene, "Skirting", t, engine::MakeBox(r::kSkirtingSize), Lit(palette::kSkirting),
             r::kSkirtingCenter);

    // A window on the back wall: a frame, the glass and its bars.
    GameObject& window = AddObject(scene, "Window", t, r::kWindowCenter);
    AddShape(scene, "WindowFrame", &window.transform(), engine::MakeBox(r::kWindowFrameSize),
             Lit(palette::kWindowFrame));
    AddShape(scene, "WindowGlass", &window.transform(), engine::MakeBox(r::kWindowSize),
             scene_kit::Unlit(palette::kWindowGlass), Vector3(0.0f, 0.0f, r::kWindowGlassDepth));
    AddShape(
        scene, "WindowBars", &window.transform(),
        scene_kit::MergeBoxes({{Vector3(0.0f), r::kWindowBarSize}, {Vector3(0.0f), r::kWindowCrossSize}}),
        Lit(palette::kWindowFrame), Vector3(0.0f, 0.0f, r::kWindowBarsDepth));

    // Bunting across the back wall, in spans that sag between their nails.
    GameObject& bunting = AddObject(scene, "Bunting", t);
    const engine::Material string = Lit(palette::kCable);
    auto flag = engine::MakeCylinder(r::kFlagRadius, r::kFlagThickness, 3);
    auto sagAt = [](float x) {
        const float u =
            std::fmod(x - r::kBuntingFromX, r::kBuntingSpan) / r::kBuntingSpan;  // 0..1 along a span
        return r::kBuntingHeight - r::kBuntingSag * 4.0f * u * (1.0f - u);
    };
    for (float x = r::kBuntingFromX; x < r::kBuntingToX - 1e-3f; x += r::kBuntingSpan) {
        const float end = std::min(x + r::kBuntingSpan, r::kBuntingToX);
        const float mid = (x + end) * 0.5f;
        for (const auto& [a, b] : {std::pair{x, mid}, std::pair{mid, end}})
            scene_kit::AddRod(scene, "BuntingString", &bunting.transform(), r::kBuntingStringRadius,
                              Vector3(a, sagAt(a), r::kBuntingZ), Vector3(b, sagAt(b - 1e-4f), r::kBuntingZ),
                              string);
    }
    int flagIndex = 0;
    for (float x = r::kBuntingFromX + r::kFlagSpacing * 0.5f; x < r::kBuntingToX;
         x += r::kFlagSpacing, ++flagIndex) {
        // A flat triangle facing the room, one corner down: the prism's axis turned toward the room,
        // then turned about that axis.
        GameObject& pennant =
            AddShape(scene, "Flag", &bunting.transform(), flag,
                     Lit(palette::kProps[static_cast<size_t>(flagIndex) % palette::kProps.size()]),
                     Vector3(x, sagAt(x) - r::kFlagRadius * 0.5f, r::kBuntingZ + r::kFlagThickness));
        pennant.transform().SetLocalRotation(engine::EulerToQuaternion(Vector3(0.0f, 0.0f, r::kFlagTurn)) *
                                             engine::EulerToQuaternion(d::kTurnYToZ));
    }

    // A plant in the corner.
    GameObject& plant = AddObject(scene, "Plant", t, r::kPlantPosition);
    AddShape(scene, "Pot", &plant.transform(),
             engine::MakeCylinder(r::kPotRadius, r::kPotHeight, d::kLarge.segments), Lit(palette::kPlantPot),
             Vector3(0.0f, r::kPotHeight * 0.5f, 0.0f));
    AddShape(scene, "Leaves", &plant.transform(),
             engine::MakeSphere(r::kLeavesRadius, d::kMedium.segments, d::kMedium.rings),
             Lit(palette::kPlantLeaves), Vector3(0.0f, r::kPotHeight + r::kLeavesHeight, 0.0f));
    plant.AddComponent<engine::BlobShadow>().radius = r::kPlantShadowRadius;

    // A small table with a globe: a swipe across the screen turns it.
    GameObject& table = AddObject(scene, "Table", t, r::kTablePosition);
    AddShape(scene, "TableLeg", &table.transform(),
             engine::MakeCylinder(r::kTableLegRadius, r::kTableHeight, d::kSmall.segments),
             Lit(palette::kTable), Vector3(0.0f, r::kTableHeight * 0.5f, 0.0f));
    AddShape(scene, "TableTop", &table.transform(),
             engine::MakeCylinder(r::kTableTopRadius, r::kTableTopThickness, d::kLarge.segments),
             Lit(palette::kTable), Vector3(0.0f, r::kTableHeight, 0.0f));
    AddShape(scene, "GlobeStand", &table.transform(),
             engine::MakeCylinder(r::kGlobeStandSize.x, r::kGlobeStandSize.y, d::kSmall.segments),
             Lit(palette::kGlobeStand), Vector3(0.0f, r::kTableHeight + r::kGlobeStandSize.y * 0.5f, 0.0f));
    GameObject& globe = AddShape(scene, "Globe", &table.transform(),
                                 engine::MakeSphere(r::kGlobeRadius, d::kMedium.segments, d::kMedium.rings),
                                 Lit(palette::kGlobeSea),
                                 Vector3(0.0f, r::kTableHeight + r::kGlobeLift + r::kGlobeRadius, 0.0f));
    AddShape(scene, "GlobeLand", &globe.transform(), engine::MakeBox(r::kGlobeLandSize),
             Lit(palette::kPlantLeaves), r::kGlobeLandCenter);
    globe.AddComponent<Rotate>().speed = r::kGlobeTurnSpeed;
    table.AddComponent<engine::BlobShadow>().radius = r::kTableShadowRadius;
}

void BuildRail(engine::Scene& scene) {
    namespace r = sv::rail;
    GameObject& rail = AddObject(scene, "Rail", nullptr);
    const float length = r::kToX - r::kFromX;
    AddShape(scene, "Beam", &rail.transform(),
             engine::MakeBox(Vector3(length, r::kBeamSection.x, r::kBeamSection.y)), Lit(palette::kRail),
             Vector3((r::kFromX + r::kToX) * 0.5f, r::kHeight, r::kZ));
    for (size_t i = 0; i < r::kPillarX.size(); ++i)
        scene_kit::AddRod(scene, i == 0 ? "PillarLeft" : "PillarRight", &rail.transform(), r::kPillarRadius,
                          Vector3(r::kPillarX[i], 0.0f, r::kZ), Vector3(r::kPillarX[i], r::kHeight, r::kZ),
                          Lit(palette::kPillar));
}

void BuildCar(engine::Scene& scene, SceneParts& parts) {
    namespace c = sv::car;
    namespace e = sv::elevator;
    GameObject& car = AddObject(scene, "Car", nullptr, c::kRestPosition);
    parts.car = &car;
    engine::Transform* t = &car.transform();
    AddShape(scene, "CarBody", t, engine::MakeBox(c::kBodySize), Lit(palette::kCarBody));
    AddShape(scene, "CarTrim", t, engine::MakeBox(c::kTrimSize), Lit(palette::kCarTrim),
             Vector3(0.0f, c::kTrimY, 0.0f));
    auto wheel = engine::MakeCylinder(c::kWheelRadius, c::kWheelWidth, d::kMedium.segments);
    for (size_t i = 0; i < c::kWheelX.size(); ++i)
        AddShape(scene, i == 0 ? "WheelLeft" : "WheelRight", t, wheel, Lit(palette::kWheel),
                 Vector3(c::kWheelX[i], c::kWheelY, 0.0f), d::kTurnYToZ);
    car.AddComponent<engine::BlobShadow>().radius = c::kShadowRadius;
    // The steering waits for the ride: the done button switches it on.
    auto& steering = car.AddComponent<HorizontalMove>();
    steering.moveSpeed = c::kMoveSpeed;
    steering.leftBoundary = c::kLeftBoundary;
    steering.rightBoundary = c::kRightBoundary;
    steering.SetEnabled(false);

    // The elevator moves along its own z, which the shaft turns to point up.
    GameObject& shaft = AddObject(scene, "ElevatorShaft", t, e::kShaftPosition, e::kShaftEuler);
    GameObject& elevator = AddObject(scene, "Elevator", &shaft.transform(), Vector3(0.0f, 0.0f, e::kTopZ));
    elevator.SetTag("Elevator");
    AddSolidBox(elevator, Vector3(0.0f), e::kColliderSize);
    parts.elevator = &elevator;
    GameObject& hanger = AddObject(scene, "Hanger", &elevator.transform(), Vector3(0.0f), e::kHangerEuler);
    parts.hanger = &hanger;
    AddShape(scene, "Platform", &hanger.transform(), engine::MakeBox(e::kPlatformSize),
             Lit(palette::kElevator));
    for (size_t i = 0; i < e::kStrapTop.size(); ++i)
        scene_kit::AddRod(scene, i == 0 ? "StrapLeft" : "StrapRight", &hanger.transform(), e::kStrapRadius,
                          e::kStrapTop[i], e::kStrapBottom[i], Lit(palette::kStrap));
    parts.propParent = &AddObject(scene, "PropParent", &hanger.transform(), e::kPropParentPosition);

    // The cable from the car down to the elevator, stretched as the elevator moves.
    static const std::shared_ptr<engine::Mesh> unitCylinder =
        engine::MakeCylinder(1.0f, 1.0f, d::kSmall.segments);
    GameObject& cable = AddShape(scene, "Cable", t, unitCylinder, Lit(palette::kCable));
    auto& stretch = cable.AddComponent<Cable>();
    stretch.top = &car.transform();
    stretch.bottom = &hanger.transform();
    stretch.radius = e::kCableRadius;
}

// A wedge standing on y = 0: `run` long, `width` wide and `rise` high at the end it rises to, which
// `turn` (degrees about y) points: 0 to -x, 180 to +x, -90 to -z, 90 to +z; `center` is the middle of
// its base. Its slope's normal lights it as the slope it is.
std::shared_ptr<engine::Mesh> MakeRamp(float run, float rise, float width, float turn,
                                       const Vector3& center) {
    std::shared_ptr<engine::Mesh> ramp = engine::MakeBox(Vector3(run, rise, width));
    const Vector3 slope = glm::normalize(Vector3(rise, run, 0.0f));
    for (size_t i = 0; i < ramp->positions.size(); ++i) {
        Vector3& p = ramp->positions[i];
        if (p.x > 0.0f) p.y = -0.5f * rise;  // the low end comes down to the base
        p.y += 0.5f * rise;
        if (ramp->normals[i].y > 0.5f) ramp->normals[i] = slope;
    }
    const engine::Quaternion rotation = glm::angleAxis(glm::radians(turn), Vector3(0.0f, 1.0f, 0.0f));
    for (Vector3& p : ramp->positions) p = center + rotation * p;
    for (Vector3& n : ramp->normals) n = rotation * n;
    return ramp;
}

void BuildBowls(engine::Scene& scene, engine::Transform& field) {
    namespace f = sv::field;
    const float midX = (f::kBorderMinX + f::kBorderMaxX) * 0.5f, spanX = f::kBorderMaxX - f::kBorderMinX;
    const float midZ = (f::kBorderMinZ + f::kBorderMaxZ) * 0.5f;
    const float runZ = 0.5f * (f::kBorderMaxZ - f::kBorderMinZ - f::kBowlBottomDepth);
    const float depth = f::kBorderMaxZ - f::kBorderMinZ;
    std::vector<std::shared_ptr<engine::Mesh>> ramps;
    const float bottomLeft = f::kBowlCenterX - 0.5f * f::kBowlBottomWidth;
    const float bottomRight = f::kBowlCenterX + 0.5f * f::kBowlBottomWidth;
    const float runLeft = bottomLeft - f::kBorderMinX, runRight = f::kBorderMaxX - bottomRight;
    ramps.push_back(
        MakeRamp(runLeft, f::kBowlRiseX, depth, 0.0f, Vector3(f::kBorderMinX + 0.5f * runLeft, 0.0f, midZ)));
    ramps.push_back(MakeRamp(runRight, f::kBowlRiseX, depth, 180.0f,
                             Vector3(f::kBorderMaxX - 0.5f * runRight, 0.0f, midZ)));
    ramps.push_back(
        MakeRamp(runZ, f::kBowlRiseZ, spanX, -90.0f, Vector3(midX, 0.0f, f::kBorderMinZ + 0.5f * runZ)));
    ramps.push_back(
        MakeRamp(runZ, f::kBowlRiseZ, spanX, 90.0f, Vector3(midX, 0.0f, f::kBorderMaxZ - 0.5f * runZ)));
    auto mesh = std::make_shared<engine::Mesh>();
    for (const std::shared_ptr<engine::Mesh>& ramp : ramps) {
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), ramp->positions.begin(), ramp->positions.end());
        mesh->normals.insert(mesh->normals.end(), ramp->normals.begin(), ramp->normals.end());
        mesh->uvs.insert(mesh->uvs.end(), ramp->uvs.begin(), ramp->uvs.end());
        for (const uint32_t i : ramp->indices) mesh->indices.push_back(base + i);
    }
    GameObject& bowls = AddShape(scene, "FieldBowls", &field, mesh, Lit(palette::kFieldMat));
    for (const std::shared_ptr<engine::Mesh>& ramp : ramps)
        bowls.AddComponent<engine::MeshCollider>().SetMesh(ramp);
}

void BuildField(engine::Scene& scene, SceneParts& parts) {
    namespace f = sv::field;
    GameObject& field = AddObject(scene, "PropField", nullptr);
    engine::Transform* t = &field.transform();
    AddShape(scene, "FieldMat", t, engine::MakePlane(f::kMatSize), Lit(palette::kFieldMat), f::kMatCenter);
    // The low border that keeps the props on the mat.
    const float midX = (f::kBorderMinX + f::kBorderMaxX) * 0.5f,
                midZ = (f::kBorderMinZ + f::kBorderMaxZ) * 0.5f;
    const float spanX = f::kBorderMaxX - f::kBorderMinX, spanZ = f::kBorderMaxZ - f::kBorderMinZ;
    const float y = f::kBorderHeight * 0.5f, k = f::kBorderThickness;
    const float endY = f::kEndBorderHeight * 0.5f;
    const std::vector<scene_kit::BoxPart> border = {
        {Vector3(midX, y, f::kBorderMinZ), Vector3(spanX + k, f::kBorderHeight, k)},
        {Vector3(midX, y, f::kBorderMaxZ), Vector3(spanX + k, f::kBorderHeight, k)},
        {Vector3(f::kBorderMinX, endY, midZ), Vector3(k, f::kEndBorderHeight, spanZ)},
        {Vector3(f::kBorderMaxX, endY, midZ), Vector3(k, f::kEndBorderHeight, spanZ)},
    };
    GameObject& walls =
        AddShape(scene, "FieldBorder", t, scene_kit::MergeBoxes(border), Lit(palette::kFieldBorder));
    for (const scene_kit::BoxPart& part : border) AddSolidBox(walls, part.center, part.size);
    BuildBowls(scene, *t);
    // The spawner; the props it makes become its children.
    parts.propSpawner = &AddObject(scene, "PropSpawner", t, f::kSpawnerPosition);
}

GameObject& AddPropTemplate(engine::Scene& scene, const char* name, engine::Transform* parent,
                            std::shared_ptr<engine::Mesh> mesh, const engine::Vector4& color) {
    GameObject& prop = AddShape(scene, name, parent, std::move(mesh), Lit(color));
    prop.SetTag("Prop");
    prop.AddComponent<engine::Rigidbody>().SetMass(sv::field::kPropMass);
    prop.AddComponent<engine::BlobShadow>().opacity = sv::field::kPropShadowOpacity;
    return prop;
}

void BuildPropTemplates(engine::Scene& scene, SceneParts& parts) {
    namespace f = sv::field;
    // The four prop kinds the spawner copies. Their holder is inactive, so the templates themselves
    // never show or fall; each copy is active.
    GameObject& templates = AddObject(scene, "PropTemplates", nullptr);
    templates.SetActive(false);
    engine::Transform* t = &templates.transform();
    GameObject& ball = AddPropTemplate(
        scene, "PropBall", t, engine::MakeSphere(f::kBallRadius, d::kSmall.segments, d::kSmall.rings),
        palette::kProps[0]);
    ball.AddComponent<engine::SphereCollider>().SetRadius(f::kBallRadius);
    GameObject& cube =
        AddPropTemplate(scene, "PropCube", t, engine::MakeBox(Vector3(f::kCubeSize)), palette::kProps[1]);
    cube.AddComponent<engine::BoxCollider>().SetSize(Vector3(f::kCubeSize));
    GameObject& can = AddPropTemplate(scene, "PropCan", t,
                                      engine::MakeCylinder(f::kCanSize.x, f::kCanSize.y, d::kSmall.segments),
                                      palette::kProps[2]);
    auto& canShape = can.AddComponent<engine::CapsuleCollider>();
    canShape.SetRadius(f::kCanSize.x);
    canShape.SetHeight(f::kCanSize.y);
    GameObject& gem = AddPropTemplate(
        scene, "PropGem", t, engine::MakeSphere(f::kGemRadius, d::kFacetedGem.segments, d::kFacetedGem.rings),
        palette::kProps[3]);
    gem.AddComponent<engine::SphereCollider>().SetRadius(f::kGemColliderRadius);
    parts.propKinds = {&ball, &cube, &can, &gem};
}

void BuildBox(engine::Scene& scene) {
    namespace b = sv::box;
    // The container: an open box, solid, whose first child is the box's trigger volume ("Box"); props
    // dropped in become its later children.
    const Vector3 s = b::kOuterSize;
    const float k = b::kWallThickness;
    const std::vector<scene_kit::BoxPart> walls = {
        {Vector3(0.0f, k * 0.5f, 0.0f), Vector3(s.x, k, s.z)},
        {Vector3(0.0f, s.y * 0.5f, -(s.z - k) * 0.5f), Vector3(s.x, s.y, k)},
        {Vector3(0.0f, s.y * 0.5f, (s.z - k) * 0.5f), Vector3(s.x, s.y, k)},
        {Vector3(-(s.x - k) * 0.5f, s.y * 0.5f, 0.0f), Vector3(k, s.y, s.z - 2.0f * k)},
        {Vector3((s.x - k) * 0.5f, s.y * 0.5f, 0.0f), Vector3(k, s.y, s.z - 2.0f * k)},
    };
    // The hopper on the rim: a board on each wall, from the wall's inner face (covering its top, so that
    // nothing comes to rest there) slanting out and up; each is its own solid (a hull) and part of the
    // container's one mesh, so the container keeps its children for the box and the props.
    const float inner = s.x * 0.5f - k;
    const float reach = b::kHopperReach + k;
    const float length = std::hypot(reach, b::kHopperRise);
    const float slant = std::atan2(b::kHopperRise, reach);
    // A trapezoid: as wide as the opening at its inner edge and as the mouth at its outer one, so that
    // the four boards meet at the corners.
    const float mouth = s.x + 2.0f * b::kHopperReach;
    const std::shared_ptr<engine::Mesh> board = engine::MakeBox(Vector3(length, b::kHopperThickness, mouth));
    for (Vector3& p : board->positions)
        if (p.x < 0.0f) p.z *= 2.0f * inner / mouth;
    std::shared_ptr<engine::Mesh> mesh = scene_kit::MergeBoxes(walls);
    std::vector<std::shared_ptr<engine::Mesh>> boards;
    for (const float turn : {0.0f, 90.0f, 180.0f, 270.0f}) {
        // The board's length (its x) runs from the rim outward and up; the turn about y picks the wall.
        const engine::Quaternion rotation = glm::angleAxis(glm::radians(turn), Vector3(0.0f, 1.0f, 0.0f)) *
                                            glm::angleAxis(slant, Vector3(0.0f, 0.0f, 1.0f));
        const Vector3 center = glm::angleAxis(glm::radians(turn), Vector3(0.0f, 1.0f, 0.0f)) *
                                   Vector3(inner + reach * 0.5f, 0.0f, 0.0f) +
                               Vector3(0.0f, s.y + b::kHopperThickness * 0.5f + b::kHopperRise * 0.5f, 0.0f);
        auto placed = std::make_shared<engine::Mesh>(*board);
        for (Vector3& p : placed->positions) p = center + rotation * p;
        for (Vector3& n : placed->normals) n = rotation * n;
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), placed->positions.begin(), placed->positions.end());
        mesh->normals.insert(mesh->normals.end(), placed->normals.begin(), placed->normals.end());
        mesh->uvs.insert(mesh->uvs.end(), placed->uvs.begin(), placed->uvs.end());
        for (const uint32_t i : placed->indices) mesh->indices.push_back(base + i);
        boards.push_back(std::move(placed));
    }
    GameObject& container =
        AddShape(scene, "BoxContainer", nullptr, mesh, Lit(palette::kBoxWall), b::kContainerPosition);
    for (const scene_kit::BoxPart& wall : walls) AddSolidBox(container, wall.center, wall.size);
    for (const std::shared_ptr<engine::Mesh>& hull : boards)
        container.AddComponent<engine::MeshCollider>().SetMesh(hull);
    container.AddComponent<engine::BlobShadow>().radius = b::kShadowRadius;
    // The box itself waits, inactive, for the unload to open it.
    GameObject& box = AddObject(scene, "Box", &container.transform());
    box.SetTag("Box");
    auto& volume = box.AddComponent<engine::BoxCollider>();
    volume.SetCenter(b::kTriggerCenter);
    volume.SetSize(b::kTriggerSize);
    volume.SetIsTrigger(true);
    box.SetActive(false);
}

void BuildCameraTrigger(engine::Scene& scene) {
    GameObject& trigger = AddObject(scene, "CameraTrigger", nullptr, sv::camera::kTriggerPosition);
    auto& volume = trigger.AddComponent<engine::BoxCollider>();
    volume.SetSize(sv::camera::kTriggerSize);
    volume.SetIsTrigger(true);
    trigger.AddComponent<CameraTrigger>();
}

}  // namespace

void BuildRoom(engine::Scene& scene, SceneParts& parts) {
    BuildLight(scene);
    BuildWalls(scene);
    BuildRail(scene);
    BuildCar(scene, parts);
    BuildField(scene, parts);
    BuildPropTemplates(scene, parts);
    BuildBox(scene);
    BuildCameraTrigger(scene);
}

}  // namespace game
