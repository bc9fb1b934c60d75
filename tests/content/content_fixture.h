// A fresh engine with the real scene list, the presentation systems (so
// out-of-view removal runs), a desktop host activity in a temporary folder, and
// every warning or error log line kept for the test to check.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/core/java_bridge.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/visibility_system.h"
#include "platform/services/desktop_host_activity.h"
#include "support/harness.h"

namespace contenttest {

class ContentFixture : public ::testing::Test {
 protected:
  ContentFixture() {
    previousSink_ = qv::setLogSink([this](qv::LogLevel level, std::string_view line) {
      if (level != qv::LogLevel::Info) problems.emplace_back(line);
    });
    qv::installPresentationSystems(h.engine());
    host = qv::DesktopHostActivity::install(h.engine().get<qv::JavaBridge>(), h.dataDir());
    registerContent(h.engine());
  }
  ~ContentFixture() override { qv::setLogSink(previousSink_); }

  qv::Engine& engine() { return h.engine(); }
  qv::Input& input() { return h.engine().get<qv::Input>(); }

  // Every live object whose tag contains `part`.
  int countTagged(const std::string& part) {
    int n = 0;
    engine().forEachObject([&](qv::GameObject& o) {
      if (o.activeInHierarchy() && o.tag().find(part) != std::string::npos) ++n;
    });
    return n;
  }
  int countNamed(const std::string& name) {
    int n = 0;
    engine().forEachObject([&](qv::GameObject& o) {
      if (o.activeInHierarchy() && o.name() == name) ++n;
    });
    return n;
  }

  // The pixel of the centre of the active button `name` through the UI camera,
  // which is how a finger would find it.
  qv::Vec2 screenPointOf(const std::string& name) {
    qv::GameObject* o = engine().find(name);
    EXPECT_NE(o, nullptr) << name;
    if (!o) return {};
    auto* box = o->getComponent<qv::BoxCollider>();
    EXPECT_NE(box, nullptr) << name;
    qv::Camera* ui = nullptr;
    for (qv::Camera* c : qv::Camera::allCameras())
      if (c->seesLayer(o->layer())) ui = c;  // the highest depth wins
    EXPECT_NE(ui, nullptr) << name;
    if (!box || !ui) return {};
    qv::Vec3 p = ui->worldToScreenPoint(box->bounds().center);
    return {p.x, p.y};
  }
  void press(const std::string& name) {
    qv::Vec2 p = screenPointOf(name);
    input().pointerDown(p.x, p.y);
    h.step();
  }
  void release(const std::string& name) {
    qv::Vec2 p = screenPointOf(name);
    input().pointerUp(p.x, p.y);
    h.step();
  }
  void tap(const std::string& name) {
    press(name);
    release(name);
  }

  qvtest::Harness h;
  std::shared_ptr<qv::DesktopHostActivity> host;
  std::vector<std::string> problems;  // warning and error log lines

 private:
  qv::LogSink previousSink_;
};

}  // namespace contenttest
