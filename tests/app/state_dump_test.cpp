// The state snapshot: values from the inspection registry, texts, active objects and lists.
#include "app/state_dump.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/inspect.h"
#include "platform/core/log.h"
#include "support/harness.h"

namespace {

// A stand-in for a 3D text or label: the dump learns of it through a provider.
struct Sign : qv::Behaviour<Sign> {
  std::string text;
};
// A stand-in for a collider.
struct Solid : qv::Behaviour<Solid> {};

// The inspection registry is reached through static calls and outlives a single test, while the
// harness is made anew for each one. Whatever a test registers must therefore be taken out again
// by name.
class StateDumpTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Each test registers only some of these names, so removing an absent one has to be harmless.
    // The "http" list matters most: its provider refers to a local vector of the test body, which
    // is gone by now.
    for (const char* n : {"a", "b", "bad", "speed", "flags"}) qv::Inspect::removeState(n);
    qv::Inspect::removeList("http");
    qv::Inspect::removeList("t");
    qv::Inspect::removeTexts("signs");
    qv::Inspect::removeMarks("solids");
  }
  // Destroyed after TearDown has run, so the providers leave the registry before the engine goes.
  qvtest::Harness h;
};

TEST_F(StateDumpTest, ValuesKeepTheirTypesAndFloatsPrintShort) {
  using V = qv::InspectValue;
  // Each row pairs a value with the JSON it must become. 0.1f widened to double is
  // 0.10000000149..., which differs from 0.1, so the float rows pass only if the conversion goes
  // through the short decimal form. NaN has no JSON number and turns into null.
  const std::pair<V, nlohmann::json> cases[] = {
      {V(), nullptr},
      {V(true), true},
      {V(42), 42},
      {V(std::size_t{7}), 7},
      {V(0.1f), 0.1},
      {V(1e-7f), 1e-7},
      {V(2.5), 2.5},
      {V(std::numeric_limits<float>::quiet_NaN()), nullptr},
      {V("levelName"), "levelName"},
      {V(std::vector<float>{0.5f, 0.3f}), nlohmann::json::array({0.5, 0.3})},
      {V(std::vector<std::string>{"x", "y"}), nlohmann::json::array({"x", "y"})},
      {qv::record({{"method", "POST"}, {"fields", V::List{qv::record({{"k", "v"}})}}}),
       {{"method", "POST"}, {"fields", nlohmann::json::array({{{"k", "v"}}})}}},
  };
  for (const auto& [value, want] : cases) EXPECT_EQ(qv::toJson(value), want) << want.dump();
  // Equality compares numbers; this checks the printed text as well.
  EXPECT_EQ(qv::toJson(V(0.1f)).dump(), "0.1");
}

TEST_F(StateDumpTest, CarriesCoreFieldsSettingsAndState) {
  h.addScene("Road", [](qv::Engine&) {});
  h.start("Road");
  h.engine().setTimeScale(0.5f);
  h.step(3);
  h.settings().setInt("coins", 120);
  h.settings().setFloat("volume", 0.3f);
  h.settings().setString("consent", "yes");
  qv::Inspect::state("a", [] { return 1; });
  qv::Inspect::state("a", [] { return 2; });  // a second registration replaces the first
  // The return type is spelled out because a body that only throws would otherwise deduce void.
  qv::Inspect::state("bad", []() -> qv::InspectValue { throw std::runtime_error("gone"); });

  std::vector<std::string> logged;
  // The sink writes into a local vector, so the old one is put back right after the snapshot,
  // before a check can go wrong.
  auto old = qv::setLogSink([&](qv::LogLevel, std::string_view m) { logged.emplace_back(m); });
  auto j = qv::stateSnapshot(h.engine(), 0.05);
  qv::setLogSink(std::move(old));
  // Exactly one line is expected: the provider's name, then the exception's text.
  EXPECT_EQ(logged, std::vector<std::string>{"state dump: bad: gone"});
  EXPECT_EQ(j["t"], 0.05);
  EXPECT_EQ(j["frame"], 3);
  EXPECT_EQ(j["scene"], "Road");
  EXPECT_EQ(j["timeScale"], 0.5);
  EXPECT_EQ(j["settings"], (nlohmann::json{{"coins", 120}, {"volume", 0.3}, {"consent", "yes"}}));
  EXPECT_EQ(j["state"]["a"], 2);
  EXPECT_TRUE(j["state"]["bad"].is_null());  // a failing provider costs its value, not the dump
  // No text or mark provider is registered here, so both keys are left out instead of being empty.
  EXPECT_FALSE(j.contains("texts"));
  EXPECT_FALSE(j.contains("active"));
}

TEST_F(StateDumpTest, TextsAndActiveListActiveObjectsInCreationOrder) {
  h.addScene("Menu", [](qv::Engine& e) {
    e.createObject("title").addComponent<Sign>().text = "QUORVANE";
    e.createObject("plain");  // carries nothing: not listed
    e.createObject("button").addComponent<Solid>();
    auto& hidden = e.createObject("hidden");
    hidden.addComponent<Sign>().text = "secret";
    hidden.setActive(false);
    e.createObject("title").addComponent<Sign>().text = "second";  // the first of a name wins
    auto& parent = e.createObject("panel");
    parent.setActive(false);
    auto& child = e.createObject("childSolid");
    child.addComponent<Solid>();
    // The child is active itself but its parent is not. Its absence from the last list shows that
    // the whole parent chain counts.
    child.transform().setParent(&parent.transform());
  });
  h.start("Menu");
  qv::Inspect::texts("signs", [](const qv::GameObject& o) -> std::optional<std::string> {
    if (auto* s = o.getComponent<Sign>()) return s->text;
    return std::nullopt;
  });
  auto j = qv::stateSnapshot(h.engine(), 0);
  EXPECT_EQ(j["texts"], (nlohmann::json{{"title", "QUORVANE"}}));
  // "button" is missing because nothing reports a Solid until the marks below are registered.
  EXPECT_EQ(j["active"], nlohmann::json::array({"title"}));

  qv::Inspect::marks("solids", [](const qv::GameObject& o) { return o.getComponent<Solid>() != nullptr; });
  j = qv::stateSnapshot(h.engine(), 0);
  EXPECT_EQ(j["active"], nlohmann::json::array({"title", "button"}));
}

TEST_F(StateDumpTest, ListsAppearWhenProvidedAndCannotHideFixedFields) {
  h.addScene("S", [](qv::Engine&) {});
  h.start("S");
  std::vector<qv::InspectValue> sent;
  // Captured by reference: each snapshot asks the provider again and sees what has been pushed
  // since.
  qv::Inspect::list("http", [&] { return sent; });
  // This name clashes with the snapshot's time field, which must win.
  qv::Inspect::list("t", [] { return std::vector<qv::InspectValue>{1, 2}; });
  auto j = qv::stateSnapshot(h.engine(), 1.5);
  // A registered but empty list still gives its key, unlike "ads" below, which nobody registered.
  EXPECT_EQ(j["http"], nlohmann::json::array());
  EXPECT_EQ(j["t"], 1.5);
  sent.push_back(qv::record({{"method", "GET"}, {"url", "http://127.0.0.1/x"}}));
  j = qv::stateSnapshot(h.engine(), 1.5);
  EXPECT_EQ(j["http"], nlohmann::json::parse(R"([{"method":"GET","url":"http://127.0.0.1/x"}])"));
  EXPECT_FALSE(j.contains("ads"));
}

}  // namespace
