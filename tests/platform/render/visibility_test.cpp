// Visibility: which renderers a camera sees, and became-invisible exactly on
// the change from seen to not seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/visibility_system.h"
#include "support/harness.h"

namespace {

// Places boxes around a camera and steps the engine, so that the visibility pass marks each
// renderer as seen or not and calls onBecameInvisible when seen turns to not seen. The watcher
// counts those calls on its object. A change is noticed only by a pass, so the tests step between
// moving something into view and taking it out again; without that step the two moves would cancel
// out. The fixture supplies the scene, one camera at the origin looking along +z and a far plane
// at 100.
struct Watcher : qv::Behaviour<Watcher> {
  int told = 0;
  void onBecameInvisible() override { ++told; }
};

// Notes the watched renderer's flag at the moment of drawing. The three pointers are borrowed, so
// what they point to must outlive the last frame drawn with this backend.
struct CountingBackend : qv::RenderBackend {
  int* frames;
  std::vector<bool>* seen;
  qv::Renderer* watch;
  CountingBackend(int* f, std::vector<bool>* s, qv::Renderer* w) : frames(f), seen(s), watch(w) {}
  void render(qv::Engine&) override {
    ++*frames;
    seen->push_back(watch->isVisible());
  }
};

class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    // The systems have to be in the engine before the scene starts and frames are stepped.
    qv::installPresentationSystems(h.engine());
    // The scene function runs during start and fills in cam, which is null until then.
    h.addScene("S", [this](qv::Engine& e) {
      auto& camObj = e.createObject("Main Camera");
      camObj.setTag("MainCamera");
      cam = &camObj.addComponent<qv::Camera>();
      cam->farClipPlane = 100;
    });
    h.start("S");
  }
  // Makes an object with a renderer and a watcher, the pair the tests need: the renderer is what
  // leaves the view, the watcher what hears of it.
  qv::GameObject& thing(const char* name, qv::Vec3 at, int layer = 0) {
    auto& o = h.engine().createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.addComponent<qv::Renderer>(qv::Mesh::box());
    o.addComponent<Watcher>();
    return o;
  }
  static int told(qv::GameObject& o) { return o.getComponent<Watcher>()->told; }
  qvtest::Harness h;
  qv::Camera* cam = nullptr;
};

TEST_F(VisibilityTest, WhatACameraSees) {
  // The edge rows have their centre 0.4 outside, so they are visible only because the box's extent
  // is tested and not its centre. For the side, 0.5773503 is tan 30 and 5/3 is 800/480: at depth
  // 20 the half width is 20 * 0.5773503 * 5/3, about 19.25, and the centre sits at 19.65.
  struct Case {
    const char* name;
    qv::Vec3 at;
    int layer;
    bool rendererOn;
    bool visible;
  } cases[] = {
      {"in front", {0, 0, 20}, 0, true, true},
      {"behind", {0, 0, -20}, 0, true, false},
      {"beyond the far plane", {0, 0, 120}, 0, true, false},
      {"straddling the far plane", {0, 0, 100.4f}, 0, true, true},
      {"off to the side", {40, 0, 20}, 0, true, false},
      {"just inside the side edge", {20 * 0.5773503f * 5 / 3 + 0.4f, 0, 20}, 0, true, true},
      {"culled layer", {0, 0, 20}, 8, true, false},
      {"renderer disabled", {0, 0, 20}, 0, false, false},
  };
  cam->cullingMask = ~(1u << 8);
  // Kept in row order, so rs[6] below is the culled layer row.
  std::vector<qv::Renderer*> rs;
  for (const Case& c : cases) {
    auto& o = thing(c.name, c.at, c.layer);
    o.getComponent<qv::Renderer>()->setEnabled(c.rendererOn);
    rs.push_back(o.getComponent<qv::Renderer>());
  }
  h.step();
  for (std::size_t i = 0; i < rs.size(); ++i) EXPECT_EQ(rs[i]->isVisible(), cases[i].visible) << cases[i].name;
  // A second camera that draws layer 8 sees the culled one; an orthographic one too.
  auto& second = h.engine().createObject("ui").addComponent<qv::Camera>();
  second.cullingMask = 1u << 8;
  second.orthographic = true;
  h.step();
  EXPECT_TRUE(rs[6]->isVisible());
  second.gameObject().setActive(false);
  h.step();
  EXPECT_FALSE(rs[6]->isVisible());
}

TEST_F(VisibilityTest, BecameInvisibleOnlyOnTheChange) {
  auto& car = thing("car", {0, 0, 20});
  auto& never = thing("never seen", {0, 0, -50});
  // Neither object is told: one stays seen, the other starts as not seen and so has no change to
  // report.
  h.step(3);
  EXPECT_TRUE(car.getComponent<qv::Renderer>()->isVisible());
  EXPECT_EQ(told(car), 0);
  car.transform().setPosition({0, 0, -20});
  h.step();
  EXPECT_EQ(told(car), 1);
  h.step(5);
  EXPECT_EQ(told(car), 1) << "once per change, not every frame out of view";
  // Coming back into view arms the callback again; 130 then lies past the far plane, so leaving by
  // distance counts like leaving behind the camera.
  car.transform().setPosition({0, 0, 30});
  h.step();
  car.transform().setPosition({0, 0, 130});
  h.step(2);
  EXPECT_EQ(told(car), 2);
  never.transform().setPosition({0, 0, -60});
  h.step(2);
  EXPECT_EQ(told(never), 0);
}

TEST_F(VisibilityTest, CullingMaskChangeAndCameraLossCount) {
  auto& car = thing("car", {0, 0, 20}, 3);
  h.step();
  // The car does not move in this test. Clearing bit 3 takes its layer out of the mask, and that
  // alone counts as leaving the view.
  cam->cullingMask &= ~(1u << 3);
  h.step();
  EXPECT_EQ(told(car), 1);
  // Restoring the mask and stepping makes the car seen again, without which losing the camera
  // would be no change.
  cam->cullingMask = qv::Camera::kEverything;
  h.step();
  cam->gameObject().setActive(false);
  h.step();
  EXPECT_EQ(told(car), 2);
}

TEST_F(VisibilityTest, WhoIsTold) {
  // The renderer's own object hears it, every enabled component there; an
  // inactive object hears nothing and, seen no more, is not told later.
  auto& car = thing("car", {0, 0, 20});
  // A second watcher on the same object. The told helper reads the first one, so this one is
  // checked through its reference.
  auto& second = car.addComponent<Watcher>();
  auto& child = thing("child", {0, 0, 20});
  child.transform().setParent(&car.transform());
  auto& parked = thing("parked", {0, 0, 20});
  h.step();
  // Both switches happen before the move, so the same pass finds a disabled watcher, an inactive
  // object and a car out of view.
  second.setEnabled(false);
  parked.setActive(false);
  car.transform().setPosition({0, 0, -20});
  h.step();
  EXPECT_EQ(car.getComponents<Watcher>()[0]->told, 1);
  EXPECT_EQ(second.told, 0);
  EXPECT_EQ(told(child), 1) << "the child's own renderer left the view too";
  parked.transform().setPosition({0, 0, -20});
  // Activated again while behind the camera, the object counts as not seen before, so there is no
  // change to report.
  parked.setActive(true);
  h.step(2);
  EXPECT_EQ(told(parked), 0);
}

TEST_F(VisibilityTest, RemovalFromTheCallbackAndFailuresAreSafe) {
  struct Remover : qv::Behaviour<Remover> {
    void onBecameInvisible() override {
      // The request comes before the throw, and it still takes effect: the object is gone by the
      // end of the step.
      gameObject().engine().destroy(gameObject(), 0);
      throw std::runtime_error("after asking");
    }
  };
  std::vector<std::string> lines;
  auto old = qv::setLogSink([&](qv::LogLevel, std::string_view m) { lines.emplace_back(m); });
  auto& a = thing("a", {0, 0, 20});
  a.addComponent<Remover>();
  // Created after the throwing object, so its count shows that the pass goes on after a failure.
  auto& b = thing("b", {0, 0, 20});
  h.step();
  a.transform().setPosition({0, 0, -20});
  b.transform().setPosition({0, 0, -20});
  h.step();
  qv::setLogSink(old);
  EXPECT_EQ(h.engine().find("a"), nullptr);
  EXPECT_EQ(told(b), 1) << "a failing callback does not stop the others";
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("onBecameInvisible"), std::string::npos);
}

TEST_F(VisibilityTest, BackendDrawsAfterTheVisibilityPass) {
  auto& car = thing("car", {0, 0, 20});
  int frames = 0;
  std::vector<bool> seen;
  h.engine().get<qv::VisibilitySystem>().setBackend(
      std::make_unique<CountingBackend>(&frames, &seen, car.getComponent<qv::Renderer>()));
  h.step(2);
  EXPECT_EQ(frames, 2);
  // The first true is the telling one: a renderer starts as not visible, so drawing before the
  // pass would have recorded false in the first frame.
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

TEST_F(VisibilityTest, InstantiatedCopiesHaveTheirOwnState) {
  auto& tmpl = h.engine().createTemplate("tmpl");
  tmpl.addComponent<qv::Renderer>(qv::Mesh::box());
  tmpl.addComponent<Watcher>();
  auto& a = h.engine().instantiate(tmpl, {0, 0, 20}, {});
  auto& b = h.engine().instantiate(tmpl, {0, 0, -20}, {});
  h.step();
  EXPECT_TRUE(a.getComponent<qv::Renderer>()->isVisible());
  EXPECT_FALSE(b.getComponent<qv::Renderer>()->isVisible());
  EXPECT_FALSE(tmpl.getComponent<qv::Renderer>()->isVisible());
  a.transform().setPosition({0, 0, -20});
  h.step();
  EXPECT_EQ(told(a), 1);
  EXPECT_EQ(told(b), 0);
  // The two copies are tested; the template is left out although it has a renderer.
  EXPECT_EQ(h.engine().get<qv::VisibilitySystem>().testedLastFrame(), 2u);
}

}  // namespace
