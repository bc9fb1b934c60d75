// The OpenGL passes drawing a small road scene: what a player would see is
// checked at the pixels where the engine's own cameras put each object.
#include <gtest/gtest.h>

#include <set>

#include "desktop/png_file.h"
#include "desktop_fixture.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture_library.h"
#include "platform/widgets/gui.h"
#include "platform/widgets/gui_system.h"
#include "platform/widgets/label.h"
#include "platform/widgets/sprite.h"

namespace {

using qvtest::countWhere;
using qvtest::near;
using qvtest::pixelAt;
using qvtest::Rgb;
using qvtest::show;

constexpr int kUiLayer = 5;
const qv::Color kSky{0.5f, 0.7f, 0.9f, 1};
const qv::Color kAsphalt = qv::Color::rgb8(0x404048);
// Lane lines at a third and two thirds of the road's width, dashed along it.
bool laneLine(int x, int y) { return ((x >= 20 && x < 23) || (x >= 42 && x < 45)) && (y % 32) < 16; }

// Draws its texture through the immediate GUI, as the ad prompts do.
class GuiSquare : public qv::Behaviour<GuiSquare> {
 public:
  void onGUI() override {
    qv::Gui::setColor({1, 0, 1, 1});
    qv::Gui::drawTexture({600, 20, 60, 60}, "white");
  }
};

void roadScene(qv::Engine& e) {
  auto& lib = e.get<qv::TextureLibrary>();
  lib.add("road", 64, 64, [](int x, int y) { return laneLine(x, y) ? qv::Color::white() : kAsphalt; });
  lib.add("white", 4, 4, [](int, int) { return qv::Color::white(); });
  // Transparent on the left, opaque on the right: a gauge's fill.
  lib.add("gauge", 64, 4, [](int x, int) { return qv::Color{1, 1, 1, static_cast<float>(x) / 63.0f}; });

  auto& camObj = e.createObject("Main Camera");
  camObj.setTag("MainCamera");
  camObj.transform().setLocalPosition({0, 6, -12});
  camObj.transform().setLocalRotation(qv::Quat::euler(20, 0, 0));
  auto& cam = camObj.addComponent<qv::Camera>();
  cam.clearFlags = qv::CameraClear::SolidColor;
  cam.backgroundColor = kSky;
  cam.farClipPlane = 400;
  cam.cullingMask = qv::Camera::kEverything & ~(1u << kUiLayer);

  auto& road = e.createObject("Road");
  road.transform().setLocalPosition({0, 0, 100});
  auto& rr =
      road.addComponent<qv::Renderer>(qv::Mesh::box({12, 0.2f, 240}), qv::Material("road", qv::Color::white(), "road"));
  rr.material().setTextureScale(qv::Material::kMainTex, {1, 20});

  auto& car = e.createObject("Car");
  car.transform().setLocalPosition({0, 0.1f, 6});
  car.addComponent<qv::Renderer>(
      qv::Mesh::model("car", {{qv::MeshShape::Box, {0, 0.6f, 0}, {2, 0.8f, 4}, {0.85f, 0.1f, 0.1f, 1}, {}},
                              {qv::MeshShape::Box, {0, 1.3f, -0.3f}, {1.6f, 0.6f, 2}, {0.2f, 0.2f, 0.25f, 1}, {}},
                              {qv::MeshShape::Cylinder,
                               {-1, 0.35f, 1.3f},
                               {0.7f, 0.3f, 0.7f},
                               {0.05f, 0.05f, 0.05f, 1},
                               qv::Quat::euler(0, 0, 90)}}));

  auto& far = e.createObject("FarBlock");
  far.transform().setLocalPosition({10, 3, 330});
  far.addComponent<qv::Renderer>(qv::Mesh::box({6, 6, 6}));
  auto& nearBlock = e.createObject("NearBlock");
  nearBlock.transform().setLocalPosition({10, 3, 20});
  nearBlock.addComponent<qv::Renderer>(qv::Mesh::box({6, 6, 6}));

  // The heads-up display: an orthographic camera over the scene.
  auto& uiObj = e.createObject("UICamera");
  uiObj.transform().setLocalPosition({100, 0, 0});
  auto& ui = uiObj.addComponent<qv::Camera>();
  ui.orthographic = true;
  ui.orthographicSize = 5;
  ui.depth = 1;
  ui.clearFlags = qv::CameraClear::Depth;
  ui.cullingMask = 1u << kUiLayer;
  ui.farClipPlane = 50;

  auto& panel = e.createObject("Panel");
  panel.setLayer(kUiLayer);
  panel.transform().setLocalPosition({106.5f, -4, 5});
  panel.addComponent<qv::Renderer>(qv::Mesh::quad({2, 1}), qv::Material("panel", {0, 1, 0, 1}));

  auto& gauge = e.createObject("Gauge");
  gauge.setLayer(kUiLayer);
  gauge.transform().setLocalPosition({94, -4, 5});
  auto& gr = gauge.addComponent<qv::Renderer>(qv::Mesh::quad({4, 1}), qv::Material("gauge", {0, 0, 1, 1}, "gauge"));
  gr.material().blend = qv::BlendMode::Cutout;
  gr.material().setFloat(qv::Material::kCutoff, 0.5f);

  auto& text = e.createObject("DistanceText");
  text.setLayer(kUiLayer);
  text.transform().setLocalPosition({100, 3.5f, 5});
  auto& tm = text.addComponent<qv::TextMesh>("1234 m");
  tm.anchor = qv::TextAnchor::MiddleCenter;
  tm.color = {1, 1, 0, 1};

  auto& hud = e.createObject("Hud");
  auto& sprite = hud.addComponent<qv::Sprite>();
  sprite.rect = {20, 20, 100, 40};
  sprite.color = {1, 0, 0, 1};
  auto& labelObj = e.createObject("CoinsLabel");
  auto& label = labelObj.addComponent<qv::Label>();
  label.rect = {300, 400, 200, 60};
  label.text = "Coins 42";
  label.fontSize = 32;
  hud.addComponent<GuiSquare>();
}

qv::Vec3 screenOf(qv::Engine& e, const char* object, qv::Vec3 offset = {}) {
  qv::GameObject* o = e.find(object);
  EXPECT_NE(o, nullptr) << object;
  const bool ui = o && o->layer() == kUiLayer;
  qv::Camera* cam = ui ? e.find("UICamera")->getComponent<qv::Camera>() : qv::Camera::main();
  return cam->worldToScreenPoint((o ? o->transform().position() : qv::Vec3{}) + offset);
}

Rgb at(const qv::Picture& p, qv::Vec3 s) { return pixelAt(p, static_cast<int>(s.x), static_cast<int>(s.y)); }

class RenderTest : public qvtest::DesktopTest {};

TEST_F(RenderTest, SceneCamerasAndOverlayDrawWhereTheEngineSaysTheyAre) {
  if (!open(roadScene)) return;
  frames(2);
  const qv::Picture p = game->framePicture(1.0 / 60.0);
  ASSERT_EQ(p.width, 800);
  ASSERT_EQ(p.height, 480);

  std::set<int> colours;
  for (std::size_t i = 0; i < p.pixels.size(); i += 4 * 97)
    colours.insert(p.pixels[i] << 16 | p.pixels[i + 1] << 8 | p.pixels[i + 2]);
  EXPECT_GT(colours.size(), 20u) << "the picture is nearly blank";

  // The road's top faces the sun almost squarely: close to its own colour.
  const Rgb road = pixelAt(p, 400, 4);
  EXPECT_TRUE(near(road, {0x40, 0x40, 0x48}, 16)) << show(road);

  const Rgb body = at(p, screenOf(engine(), "Car", {0, 0.6f, -2}));
  EXPECT_GT(body.r, 150) << show(body);
  EXPECT_LT(body.g, 60) << show(body);

  // Unlit quads of the UI camera keep their exact colour, over the scene.
  EXPECT_TRUE(near(at(p, screenOf(engine(), "Panel")), {0, 255, 0}, 3)) << show(at(p, screenOf(engine(), "Panel")));

  // Cut-out: the gauge's transparent left end shows the scene, its right end the fill.
  const qv::Vec3 g = screenOf(engine(), "Gauge");
  const float halfWidth = screenOf(engine(), "Gauge", {2, 0, 0}).x - g.x;
  EXPECT_TRUE(near(at(p, {g.x + halfWidth * 0.7f, g.y, 0}), {0, 0, 255}, 3));
  EXPECT_FALSE(near(at(p, {g.x - halfWidth * 0.7f, g.y, 0}), {0, 0, 255}, 60));

  // Fog: the far block has taken on the sky's colour, the near one has not.
  const Rgb farBlock = at(p, screenOf(engine(), "FarBlock", {0, 0, -3}));
  const Rgb nearBlock = at(p, screenOf(engine(), "NearBlock", {0, 0, -3}));
  const Rgb sky{128, 179, 230};
  auto dist = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
  EXPECT_LT(dist(farBlock, sky), dist(nearBlock, sky)) << show(farBlock) << " " << show(nearBlock);

  // The 3D text: yellow glyph pixels around its anchor.
  const qv::Vec3 t = screenOf(engine(), "DistanceText");
  const int yellow = countWhere(p, static_cast<int>(t.x) - 80, static_cast<int>(t.y) - 30, static_cast<int>(t.x) + 80,
                                static_cast<int>(t.y) + 30, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b < 80; });
  EXPECT_GT(yellow, 150);

  // Widgets and the immediate GUI use a top-left origin; the picture's rows
  // count from the bottom.
  EXPECT_TRUE(near(pixelAt(p, 70, 480 - 40), {255, 0, 0}, 3)) << show(pixelAt(p, 70, 480 - 40));
  EXPECT_TRUE(near(pixelAt(p, 630, 480 - 50), {255, 0, 255}, 3)) << show(pixelAt(p, 630, 480 - 50));
  const int labelInk =
      countWhere(p, 300, 480 - 460, 500, 480 - 400, [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; });
  EXPECT_GT(labelInk, 100);
}

TEST_F(RenderTest, TextureOffsetScrollsTheRoadAndCutoffMovesTheGaugeEdge) {
  if (!open(roadScene)) return;
  frames(1);
  // A point on the right lane line, in a dash (see laneLine: a texture repeat
  // is 12 world units along the road, half a dash period 6).
  const qv::Vec3 lane = qv::Camera::main()->worldToScreenPoint({2.2f, 0.1f, -20 + 12 * 3.125f});
  const qv::Picture before = game->framePicture(1.0 / 60.0);
  EXPECT_GT(at(before, lane).r, 200) << show(at(before, lane));

  auto& road = engine().find("Road")->getComponent<qv::Renderer>()->material();
  road.setMainTextureOffset({0, 0.25f});
  auto& gauge = engine().find("Gauge")->getComponent<qv::Renderer>()->material();
  gauge.setFloat(qv::Material::kCutoff, 0.95f);
  const qv::Picture after = game->framePicture(1.0 / 60.0);
  EXPECT_LT(at(after, lane).r, 120) << show(at(after, lane));

  const qv::Vec3 g = screenOf(engine(), "Gauge");
  const float halfWidth = screenOf(engine(), "Gauge", {2, 0, 0}).x - g.x;
  EXPECT_TRUE(near(at(before, {g.x + halfWidth * 0.7f, g.y, 0}), {0, 0, 255}, 3));
  EXPECT_FALSE(near(at(after, {g.x + halfWidth * 0.7f, g.y, 0}), {0, 0, 255}, 60));
}

TEST_F(RenderTest, ParticlesGlowWhereTheyAre) {
  if (!open([](qv::Engine& e) {
        qvtest::addMainCamera(e, qv::Color::black());
        auto& fx = e.createObject("Flame");
        fx.transform().setLocalPosition({0, 0, 10});
        auto& ps = fx.addComponent<qv::ParticleSystem>();
        ps.emissionRate = 200;
        ps.startSpeed = 0.5f;
        ps.startColor = {1, 0.5f, 0.1f, 1};
        ps.startSize = 1;
      }))
    return;
  frames(20);
  const qv::Picture p = game->framePicture(1.0 / 60.0);
  const int lit = countWhere(p, 350, 190, 450, 290, [](Rgb c) { return c.r > 100 && c.r > c.b * 2; });
  EXPECT_GT(lit, 200);
  EXPECT_EQ(countWhere(p, 0, 0, 100, 100, [](Rgb c) { return c.r > 10; }), 0);
}

TEST_F(RenderTest, ScreenshotIsWrittenAtTheEndOfTheFrameAsThePicture) {
  if (!open(roadScene)) return;
  frames(1);
  const std::string path = (dir.path() / "ScreenShot-1.png").string();
  engine().get<qv::Screen>().captureScreenshot(path);
  const qv::Picture shown = game->framePicture(1.0 / 60.0);
  const auto& done = engine().get<qv::Screen>().capturedScreenshots();
  ASSERT_EQ(done.size(), 1u);
  const qv::Picture file = qv::readPng(path);
  ASSERT_EQ(file.width, 800);
  ASSERT_EQ(file.height, 480);
  for (auto [x, y] : {std::pair{400, 4}, std::pair{70, 440}, std::pair{630, 430}, std::pair{10, 470}})
    EXPECT_TRUE(near(pixelAt(file, x, y), pixelAt(shown, x, y), 0)) << x << "," << y;

  // A folder that does not exist: logged, not recorded, and the game goes on.
  engine().get<qv::Screen>().captureScreenshot((dir.path() / "missing" / "x.png").string());
  frames(1);
  EXPECT_EQ(engine().get<qv::Screen>().capturedScreenshots().size(), 1u);
}

TEST_F(RenderTest, LargerWindowKeepsTheAspectAndScalesThePicture) {
  if (!open(roadScene, 1280, 800)) return;
  frames(1);
  EXPECT_EQ(engine().get<qv::Screen>().width(), 1280);
  EXPECT_EQ(engine().get<qv::Screen>().height(), 768);
  const qv::Picture p = game->framePicture(1.0 / 60.0);
  ASSERT_EQ(p.width, 1280);
  ASSERT_EQ(p.height, 768);
  EXPECT_TRUE(near(at(p, screenOf(engine(), "Panel")), {0, 255, 0}, 3));
  // Widgets grow with the window (1.6 times here): the label's rectangle (300, 400,
  // 200 x 60 on 800 x 480) is now 480, 640, 320 x 96, and its text is there, in ink.
  auto ink = [](Rgb c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  EXPECT_GT(countWhere(p, 480, 768 - 736, 800, 768 - 640, ink), 160);
  EXPECT_EQ(countWhere(p, 300, 768 - 460, 470, 768 - 400, ink), 0) << "nothing left at the unscaled place";
}

}  // namespace

namespace {

// Solids are drawn from outside only: every primitive, and a mirrored copy,
// must still show the faces turned to the camera. A wrong winding would show
// the inside of the far faces instead, which the sun lights less.
TEST_F(RenderTest, EveryPrimitiveFacesTheCameraWhateverItsScale) {
  struct Case {
    qv::MeshShape shape;
    qv::Vec3 scale;
    qv::Quat rotation;
  };
  const Case cases[] = {
      {qv::MeshShape::Box, {1, 1, 1}, {}},
      {qv::MeshShape::Box, {-1, 1, 1}, {}},
      // A box keeps one face per axis and turns it to the side seen: each
      // of its six faces in turn towards the camera.
      {qv::MeshShape::Box, {1, 1, 1}, qv::Quat::euler(0, 180, 0)},
      {qv::MeshShape::Box, {1, 1, 1}, qv::Quat::euler(0, 90, 0)},
      {qv::MeshShape::Box, {1, 1, 1}, qv::Quat::euler(0, -90, 0)},
      {qv::MeshShape::Box, {1, 1, 1}, qv::Quat::euler(90, 0, 0)},
      {qv::MeshShape::Box, {1, 1, 1}, qv::Quat::euler(-90, 0, 0)},
      {qv::MeshShape::Box, {1, -1, 1}, qv::Quat::euler(90, 0, 0)},
      {qv::MeshShape::Cylinder, {1, 1, 1}, {}},
      {qv::MeshShape::Cylinder, {1, 1, 1}, qv::Quat::euler(90, 0, 0)},   // looking at its top cap
      {qv::MeshShape::Cylinder, {1, 1, 1}, qv::Quat::euler(-90, 0, 0)},  // and at its bottom cap
      {qv::MeshShape::Sphere, {1, 1, 1}, {}},
      {qv::MeshShape::Sphere, {1, -1, 1}, {}},
      {qv::MeshShape::Quad, {1, 1, 1}, qv::Quat::euler(0, 180, 0)},  // a quad seen from behind
      {qv::MeshShape::Wedge, {1, 1, 1}, {}},                         // its upright back
      {qv::MeshShape::Wedge, {-1, 1, 1}, {}},
  };
  if (!open([&](qv::Engine& e) {
        qvtest::addMainCamera(e, qv::Color::black());
        for (std::size_t i = 0; i < std::size(cases); ++i) {
          auto& o = e.createObject("Shape" + std::to_string(i));
          o.transform().setLocalPosition({static_cast<float>(i) * 2.2f - 17.6f, 0, 24});
          o.transform().setLocalRotation(cases[i].rotation);
          o.transform().setLocalScale(cases[i].scale * 2);
          qv::MeshPart part;
          part.shape = cases[i].shape;
          o.addComponent<qv::Renderer>(qv::Mesh::model("m", {part}), qv::Material("m", {1, 1, 1, 1}));
        }
      }))
    return;
  frames(1);
  const qv::Picture p = game->framePicture(1.0 / 60);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const qv::Vec3 s = qv::Camera::main()->worldToScreenPoint({static_cast<float>(i) * 2.2f - 17.6f, 0, 24});
    // A face turned to the camera catches the sky's light and some of the
    // sun's; quads are unlit. (The inside of a far face, turned away from
    // both, would read about 130.)
    const int want = cases[i].shape == qv::MeshShape::Quad ? 255 : 180;
    EXPECT_NEAR(at(p, s).r, want, 25) << show(at(p, s));
  }
}

// A cylinder keeps one cap and turns it over for the other: the bottom must
// still read as it did, the disc's right half on the right seen from below.
TEST_F(RenderTest, EitherCapOfATexturedCylinderShowsTheDiscTheSameWayRound) {
  const float angles[] = {90, -90};  // the top cap towards the camera, then the bottom
  if (!open([&](qv::Engine& e) {
        qvtest::addMainCamera(e, qv::Color::black());
        e.get<qv::TextureLibrary>().add("halves", 8, 8, [](int x, int) {
          return x < 4 ? qv::Color{1, 0, 0, 1} : qv::Color{0, 0, 1, 1};
        });
        for (int i = 0; i < 2; ++i) {
          auto& o = e.createObject("Cap" + std::to_string(i));
          o.transform().setLocalPosition({i * 4.0f - 2, 0, 10});
          o.transform().setLocalRotation(qv::Quat::euler(angles[i], 0, 0));
          o.transform().setLocalScale({3, 3, 3});
          qv::MeshPart part;
          part.shape = qv::MeshShape::Cylinder;
          o.addComponent<qv::Renderer>(qv::Mesh::model("m", {part}), qv::Material("m", {1, 1, 1, 1}, "halves"));
        }
      }))
    return;
  frames(1);
  const qv::Picture p = game->framePicture(1.0 / 60);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const qv::Vec3 c = qv::Camera::main()->worldToScreenPoint({i * 4.0f - 2, 0, 10});
    const float r = qv::Camera::main()->worldToScreenPoint({i * 4.0f - 1.5f, 0, 10}).x - c.x;  // a third of the way out
    const Rgb left = at(p, {c.x - r, c.y, 0}), right = at(p, {c.x + r, c.y, 0});
    EXPECT_GT(left.r, left.b + 60) << show(left);
    EXPECT_GT(right.b, right.r + 60) << show(right);
  }
}

TEST_F(RenderTest, ResolutionRequestResizesTheWindowAndTheScreenFollows) {
  if (!open(roadScene)) return;
  frames(1);
  engine().get<qv::Screen>().setResolution(1000, 600, false);
  frames(3);
  EXPECT_EQ(engine().get<qv::Screen>().width(), 1000);
  EXPECT_EQ(engine().get<qv::Screen>().height(), 600);
  EXPECT_EQ(game->framePicture(1.0 / 60).width, 1000);
}

}  // namespace

namespace {

TEST_F(RenderTest, SkyIsTheFogColourAtTheHorizonAndDeepensUpwards) {
  if (!open([](qv::Engine& e) {
        auto& camObj = e.createObject("Main Camera");
        camObj.setTag("MainCamera");
        auto& cam = camObj.addComponent<qv::Camera>();
        cam.clearFlags = qv::CameraClear::Skybox;
        cam.backgroundColor = kSky;
      }))
    return;
  frames(1);
  const qv::Picture p = game->framePicture(1.0 / 60);
  EXPECT_TRUE(near(pixelAt(p, 400, 0), {128, 179, 230}, 3)) << show(pixelAt(p, 400, 0));
  const Rgb top = pixelAt(p, 400, 479);
  EXPECT_LT(top.r, 90);
  EXPECT_GT(top.b, 200);
}

// Surfaces are drawn near to far and the sky last: whatever the order they
// were made in, the nearer surface is what shows, and the sky only where
// nothing stands.
TEST_F(RenderTest, NearerSurfacesAndThenTheSkyShowWhateverOrderTheyWereMadeIn) {
  const qv::Color red{0.9f, 0.1f, 0.1f, 1}, green{0.1f, 0.9f, 0.1f, 1}, blue{0.1f, 0.1f, 0.9f, 1};
  if (!open([&](qv::Engine& e) {
        e.get<qv::TextureLibrary>().add("plain", 4, 4, [](int, int) { return qv::Color::white(); });
        auto& camObj = e.createObject("Main Camera");
        camObj.setTag("MainCamera");
        auto& cam = camObj.addComponent<qv::Camera>();
        cam.clearFlags = qv::CameraClear::Skybox;
        cam.backgroundColor = kSky;
        cam.farClipPlane = 400;
        auto block = [&](const char* name, qv::Vec3 at, float size, qv::Color c, const char* texture) {
          auto& o = e.createObject(name);
          o.transform().setLocalPosition(at);
          o.addComponent<qv::Renderer>(qv::Mesh::box({size, size, size}), qv::Material(name, c, texture));
        };
        // Left: the far block made first, in the same batch as the near one.
        block("FarLeft", {-6, 4, 80}, 20, red, "");
        block("NearLeft", {-6, 4, 30}, 4, green, "");
        // Right: the far block textured, so drawn in a batch of its own.
        block("FarRight", {6, 4, 80}, 20, red, "plain");
        block("NearRight", {6, 4, 30}, 4, blue, "");
      }))
    return;
  frames(1);
  const qv::Picture p = game->framePicture(1.0 / 60);
  auto centre = [&](const char* name) { return at(p, screenOf(engine(), name, {0, 0, -2})); };
  EXPECT_GT(centre("NearLeft").g, 150) << show(centre("NearLeft"));
  EXPECT_GT(centre("NearRight").b, 150) << show(centre("NearRight"));
  EXPECT_GT(centre("FarLeft").r, 100) << show(centre("FarLeft"));
  EXPECT_GT(centre("FarRight").r, 100) << show(centre("FarRight"));
  // The sky above the blocks, with nothing in front of it.
  const Rgb top = pixelAt(p, 400, 470);
  EXPECT_GT(top.b, 200) << show(top);
  EXPECT_LT(top.r, 120) << show(top);
}

}  // namespace

namespace {

TEST_F(RenderTest, EachPartOfAModelTakesItsOwnMaterialSlot) {
  if (!open([](qv::Engine& e) {
        e.get<qv::TextureLibrary>().add("stripes", 8, 8, [](int, int) { return qv::Color{0, 1, 1, 1}; });
        auto& camObj = e.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camObj.addComponent<qv::Camera>().clearFlags = qv::CameraClear::SolidColor;
        auto& o = e.createObject("Sign");
        o.transform().setLocalPosition({0, 0, 10});
        auto& r = o.addComponent<qv::Renderer>(
            qv::Mesh::model("sign", {{qv::MeshShape::Quad, {-2, 0, 0}, {3, 3, 1}, qv::Color::white(), {}},
                                     {qv::MeshShape::Quad, {2, 0, 0}, {3, 3, 1}, qv::Color::white(), {}}}),
            qv::Material("left", {1, 0, 0, 1}));
        r.setMaterial(qv::Material("right", qv::Color::white(), "stripes"), 1);
      }))
    return;
  frames(1);
  const qv::Picture p = game->framePicture(1.0 / 60);
  EXPECT_TRUE(near(at(p, qv::Camera::main()->worldToScreenPoint({-2, 0, 10})), {255, 0, 0}, 3));
  EXPECT_TRUE(near(at(p, qv::Camera::main()->worldToScreenPoint({2, 0, 10})), {0, 255, 255}, 3));
}

TEST_F(RenderTest, ScreenshotRunSavesThePictureAtItsGameTimeAndStops) {
  const std::string path = (dir.path() / "shot.png").string();
  if (!open(roadScene, 800, 480, false, [&](qv::DesktopConfig& c) {
        c.screenshot = path;
        c.screenshotAt = 0.5;
      }))
    return;
  EXPECT_EQ(game->run(), 0);
  EXPECT_NEAR(game->gameSeconds(), 0.5, 1e-6);
  const qv::Picture shot = qv::readPng(path);
  EXPECT_EQ(shot.width, 800);
  EXPECT_TRUE(near(pixelAt(shot, 400, 4), {0x40, 0x40, 0x48}, 16));
}

TEST_F(RenderTest, ScreenshotRunThatEndsFirstFails) {
  const std::string path = (dir.path() / "late.png").string();
  if (!open(roadScene, 800, 480, false, [&](qv::DesktopConfig& c) {
        c.screenshot = path;
        c.screenshotAt = 5;
        c.seconds = 0.25;
      }))
    return;
  EXPECT_NE(game->run(), 0);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

namespace {

// A menu on the UI camera: a translucent panel behind a translucent button
// that sits off to its side (nearer along the view, farther from the camera).
TEST_F(RenderTest, TranslucentPanelStaysBehindItsButtonsInAnOrthographicView) {
  if (!open([](qv::Engine& e) {
        auto& camObj = e.createObject("UICamera");
        auto& cam = camObj.addComponent<qv::Camera>();
        cam.orthographic = true;
        cam.clearFlags = qv::CameraClear::SolidColor;
        cam.backgroundColor = qv::Color::black();
        auto add = [&](const char* name, qv::Vec3 at, qv::Vec2 size, qv::Color c) {
          auto& o = e.createObject(name);
          o.transform().setLocalPosition(at);
          auto& r = o.addComponent<qv::Renderer>(qv::Mesh::quad(size), qv::Material(name, c));
          r.material().blend = qv::BlendMode::Transparent;
        };
        add("Panel", {0, 0, 9.3f}, {11, 8}, {0, 0, 1, 0.9f});
        add("Button", {-2.6f, -2.5f, 9}, {4, 1.4f}, {1, 0.7f, 0.1f, 1});
      }))
    return;
  frames(1);
  const qv::Picture p = game->framePicture(1.0 / 60);
  const qv::Vec3 b = engine().find("UICamera")->getComponent<qv::Camera>()->worldToScreenPoint({-2.6f, -2.5f, 9});
  EXPECT_TRUE(near(at(p, b), {255, 179, 26}, 3)) << show(at(p, b));
}

}  // namespace
