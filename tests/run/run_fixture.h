// Small gameplay scenes for the run tests: each test builds only the objects the
// component under test needs, in a scene named like a real gameplay scene.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/sound_controller.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/render/visibility_system.h"
#include "platform/services/desktop_host_activity.h"
#include "platform/sound/audio_clip.h"
#include "platform/sound/audio_source.h"
#include "run/car_camera.h"
#include "run/nitrous_indicator.h"
#include "run/player_car_control.h"
#include "support/harness.h"

namespace qvtest {

struct VehicleSetup {
  float carSpeed = 100;
  float turnSpeed = 1;
  float tilt = 2;
  float limits[2] = {-10, 10};
  qv::Vec3 position{0, 0, -1104.015f};
};

class RunTest : public ::testing::Test {
 protected:
  using Build = std::function<void(qv::Engine&)>;

  RunTest() {
    qv::installPresentationSystems(h.engine());
    host = qv::DesktopHostActivity::install(qv::service<qv::JavaBridge>(), h.dataDir());
  }

  qv::Engine& engine() { return h.engine(); }
  qv::Input& input() { return h.engine().get<qv::Input>(); }

  // Registers `build` under `name` (and a second, empty scene to leave to) and loads it.
  void load(Build build, const std::string& name = "highWayGameplay") {
    h.addScene(name, std::move(build));
    h.addScene("MainMenu", [](qv::Engine&) {});
    h.start(name);
  }
  // Frames of exactly one physics step each.
  void steps(int n = 1) { h.step(n, qv::Time::kFixedDelta); }
  void frames(int n = 1) { h.step(n); }

  // The main camera looking down the road, with the chase camera on it when `chase`.
  static qv::GameObject& mainCamera(qv::Engine& e, bool chase = true) {
    qv::GameObject& o = e.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 12, -32});
    qv::Camera& cam = o.addComponent<qv::Camera>();
    cam.farClipPlane = 3000;
    if (chase) o.addComponent<carCamera>().thisTransform = &o.transform();
    return o;
  }

  // A player vehicle with a body, a solid box, a visible body part, a wheel and
  // an "Effect" child. Made as a template when `asTemplate`, else as a scene object.
  static qv::GameObject& vehicle(qv::Engine& e, const VehicleSetup& s = {}, bool asTemplate = false) {
    qv::GameObject& o = asTemplate ? e.createTemplate("Car") : e.createObject("Car");
    o.setTag("Player");
    o.transform().setPosition(s.position);
    o.addComponent<qv::Rigidbody>();
    o.addComponent<qv::BoxCollider>().setSize({2, 2, 4});
    qv::GameObject& body = child(e, o, "Body");
    qv::GameObject& wheel = child(e, o, "Wheel");
    child(e, o, "NitroEffect");
    auto& car = o.addComponent<playerCarControl>();
    car.carSpeed = s.carSpeed;
    car.turnSpeed = s.turnSpeed;
    car.tilt = s.tilt;
    car.limits = {s.limits[0], s.limits[1]};
    car.carBody = &body.transform();
    car.wheelObjs = {&wheel.transform()};
    car.wheelSpeed = 360;
    return o;
  }

  // A child of a template is a template too.
  static qv::GameObject& child(qv::Engine& e, qv::GameObject& parent, std::string name) {
    qv::GameObject& c = parent.isTemplate() ? e.createTemplate(std::move(name)) : e.createObject(std::move(name));
    c.transform().setParent(&parent.transform(), false);
    return c;
  }

  // The nitrous gauge with its material and bar.
  static NitrousIndicator& gauge(qv::Engine& e, float drain = 10) {
    qv::GameObject& o = e.createObject("NitrousMeter");
    qv::GameObject& bar = child(e, o, "Bar");
    auto& g = o.addComponent<NitrousIndicator>();
    g.nitrousDecrementSpeed = drain;
    g.progress = std::make_shared<qv::Material>("meter");
    g.barScaler = &bar.transform();
    return g;
  }

  // A sound controller with the alternating pair, the boost source and the coin source;
  // every clip lasts a second, so a test can count what is still playing.
  static SoundController& sound(qv::Engine& e) {
    qv::GameObject& o = e.createObject("SoundController");
    o.addComponent<qv::AudioSource>();  // the coin sound's own source
    auto& sc = o.addComponent<SoundController>();
    sc.clickSound = qv::AudioClip::silence("click", 1);
    sc.coinHitSound = qv::AudioClip::silence("coin", 1);
    for (const char* n : {"Effects1", "Effects2", "Boost"}) {
      qv::GameObject& src = child(e, o, n);
      auto& a = src.addComponent<qv::AudioSource>();
      if (std::string(n) == "Boost") {
        a.setEnabled(false);
        sc.boostAudioControl = &a;
      } else {
        sc.audioSources.push_back(&a);
      }
    }
    return sc;
  }
  // How many of the pair are playing: the clicks of the last second, up to two.
  static int effectsPlaying() {
    int n = 0;
    if (auto* sc = SoundController::Static.get())
      for (auto& a : sc->audioSources)
        if (a && a->isPlaying()) ++n;
    return n;
  }

  // A box that cameras can see (visibility needs a renderer).
  static qv::Renderer& visible(qv::GameObject& o) {
    return o.addComponent<qv::Renderer>(qv::Mesh::box(), qv::Material("m"));
  }

  Harness h;
  std::shared_ptr<qv::DesktopHostActivity> host;
};

}  // namespace qvtest
