// Small helpers the scene builders share: objects under a parent, renderers with
// a coloured, textured material, colliders, and the layers the cameras split on.
#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_library.h"
#include "platform/widgets/widgets.h"

namespace content {

// The main camera draws the world layer; the UI camera only the UI layer, so the
// buttons never show up in the road view and the world never covers the buttons.
constexpr int kWorldLayer = 0;
constexpr int kUiLayer = 5;

// The UI rig sits far below the road: the UI camera's button ray (500 units) can
// then never reach a collider of the world.
constexpr float kUiRigY = -2000.0f;

// A live scene object (or, with asTemplate, a template part) under `parent`.
qv::GameObject& object(qv::Engine& e, std::string name, qv::GameObject* parent = nullptr, qv::Vec3 localPos = {},
                       bool asTemplate = false);
inline qv::GameObject& part(qv::Engine& e, std::string name, qv::GameObject& parent, qv::Vec3 localPos = {}) {
  return object(e, std::move(name), &parent, localPos, parent.isTemplate());
}

qv::Renderer& addRenderer(qv::GameObject& o, qv::Mesh mesh, qv::Color color, std::string texture = {});
qv::BoxCollider& addBox(qv::GameObject& o, qv::Vec3 size, qv::Vec3 center = {}, bool trigger = false);
qv::TextMesh& addText(qv::GameObject& o, std::string text, float size, qv::Color color = qv::Color::white(),
                      qv::TextAnchor anchor = qv::TextAnchor::MiddleCenter);

// Screen widgets: a coloured sprite on an object, and a label on a new object under `parent`.
qv::Sprite& addSprite(qv::GameObject& o, qv::Rect rect, qv::Color color, int depth);
qv::Label& label(qv::Engine& e, std::string name, qv::GameObject& parent, qv::Rect rect, std::string text, int size,
                 int depth);

// The look of the prompts' buttons and panels, drawn sharp at any size: a rounded
// button of `face` with a white rim and an optional caption, covering `area` of its
// rectangle; a dark panel in a gold frame.
qv::TextureFace buttonFace(qv::Color face, std::string caption = {}, qv::Color ink = qv::Color::white(),
                           qv::Rect area = {0, 0, 1, 1});
qv::TextureFace panelFace(qv::Rect area = {0, 0, 1, 1});

// A mesh part; rotation in Euler degrees.
qv::MeshPart boxPart(qv::Vec3 offset, qv::Vec3 size, qv::Color color = qv::Color::white());
qv::MeshPart cylinderPart(qv::Vec3 offset, float diameter, float height, qv::Color color = qv::Color::white(),
                          qv::Vec3 euler = {});
qv::MeshPart spherePart(qv::Vec3 offset, float diameter, qv::Color color = qv::Color::white());

// A blended dark patch on the ground under a vehicle, as a child of it.
struct VehicleModel;
void addGroundShadow(qv::Engine& e, qv::GameObject& vehicle, const VehicleModel& model);

// Sets the layer on an object and everything below it.
void setLayerTree(qv::GameObject& o, int layer);

// Textures drawn in code (names below), registered once per engine; they
// outlive scene loads.
void registerTextures(qv::Engine& e);

namespace tex {
inline constexpr const char* kAsphalt = "asphalt";
inline constexpr const char* kCityStreet = "cityStreet";
inline constexpr const char* kGrass = "grass";
inline constexpr const char* kWater = "water";
inline constexpr const char* kNeon = "neonStrip";
inline constexpr const char* kWindows = "windows";
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kMagnet = "magnet";
inline constexpr const char* kNitroCan = "nitroCan";
inline constexpr const char* kCarPaint = "carPaint";
inline constexpr const char* kBrake = "brakeButton";
inline constexpr const char* kBrakePressed = "brakeButtonPressed";
inline constexpr const char* kNitrous = "nitrousButton";
inline constexpr const char* kNitrousPressed = "nitrousButtonPressed";
inline constexpr const char* kPause = "pauseButton";
inline constexpr const char* kPausePressed = "pauseButtonPressed";
inline constexpr const char* kMenuButton = "menuButton";
inline constexpr const char* kMenuButtonPressed = "menuButtonPressed";
inline constexpr const char* kGauge = "nitrousGauge";
inline constexpr const char* kPanel = "panel";
inline constexpr const char* kTiltPhone = "tiltPhone";
inline constexpr const char* kFlame = "flame";
inline constexpr const char* kGroundShadow = "groundShadow";
inline constexpr const char* kPromptPanel = "promptPanel";
inline constexpr const char* kPromptButton = "promptButton";
inline constexpr const char* kVideoButton = "videoButton";
// Every texture the content draws, for checks that nothing points at a missing one.
std::vector<std::string> all();
}  // namespace tex

}  // namespace content
