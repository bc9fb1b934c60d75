// The vehicle a player picks in the shop is the one the run drives, and every
// vehicle has a model of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "content_fixture.h"
#include "platform/render/renderer.h"
#include "run/game_play_controller.h"
#include "run/player_car_control.h"

namespace contenttest {
namespace {

// A part as drawn, leaving out where the model's origin sits: the shop
// centres its models on the turntable.
using Piece = std::tuple<int, float, float, float, float, float, float>;

Piece piece(const qv::MeshPart& p) {
  return {static_cast<int>(p.shape), p.size.x, p.size.y, p.size.z, p.color.r, p.color.g, p.color.b};
}

std::vector<Piece> pieces(const std::vector<qv::MeshPart>& parts) {
  std::vector<Piece> out;
  for (const auto& p : parts) out.push_back(piece(p));
  std::sort(out.begin(), out.end());
  return out;
}

// Body and wheels of a run's vehicle template, as one list.
std::vector<Piece> runVehicle(const qv::GameObject& car) {
  auto* control = car.getComponent<playerCarControl>();
  std::vector<qv::MeshPart> parts = control->carBody->gameObject().getComponent<qv::Renderer>()->mesh().parts;
  for (const auto& w : control->wheelObjs) {
    const auto& wheel = w->gameObject().getComponent<qv::Renderer>()->mesh().parts;
    parts.insert(parts.end(), wheel.begin(), wheel.end());
  }
  return pieces(parts);
}

class VehicleLooks : public ContentFixture {};

TEST_F(VehicleLooks, TheShopShowsTheModelTheRunDrivesAndNoTwoVehiclesShareOne) {
  h.start("highWayGameplay");
  h.step(2);
  auto* run = engine().findObjectOfType<GamePlayController>();
  ASSERT_NE(run, nullptr);
  std::vector<std::vector<Piece>> driven;
  for (const auto& car : run->playerCars) driven.push_back(runVehicle(*car.get()));
  ASSERT_EQ(driven.size(), 6u);
  for (std::size_t i = 0; i < driven.size(); ++i)
    for (std::size_t j = i + 1; j < driven.size(); ++j) EXPECT_NE(driven[i], driven[j]) << i << " and " << j;

  engine().loadScene("MainMenu");
  h.step(2);
  for (std::size_t i = 0; i < driven.size(); ++i) {
    SCOPED_TRACE(i);
    qv::GameObject* shown = nullptr;
    engine().forEachObject([&](qv::GameObject& o) {
      if (o.name() == "carModel" + std::to_string(i)) shown = &o;
    });
    ASSERT_NE(shown, nullptr);
    auto* r = shown->getComponent<qv::Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(pieces(r->mesh().parts), driven[i]);
  }
}

}  // namespace
}  // namespace contenttest
