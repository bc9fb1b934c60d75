// Test doubles for the engine-core tests: a component that writes every callback
// it receives into a journal, and a capture of the engine's log.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace qvtest {

struct Journal {
  std::vector<std::string> lines;
  bool skipFixed = false;  // whether a frame has a physics step depends on the frame time
  void add(std::string s) { lines.push_back(std::move(s)); }
  // The lines of one probe ("a:start" -> "start"), in order.
  [[nodiscard]] std::vector<std::string> of(std::string_view id) const {
    std::vector<std::string> out;
    std::string prefix = std::string(id) + ":";
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
  }
  [[nodiscard]] int count(std::string_view line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::vector<std::string> take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

// Records "id:callback" for each callback and then runs `hook` (if set) with the
// callback's name, so a test can act at an exact point of the frame.
class Probe : public qv::Behaviour<Probe> {
 public:
  Probe() = default;
  // Given at construction, because addComponent runs awake before it returns.
  Probe(Journal* j, std::string name) : journal(j), id(std::move(name)) {}

  Journal* journal = nullptr;
  std::string id;
  std::function<void(Probe&, std::string_view)> hook;
  int pings = 0;
  float total = 0;

  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void start() override { note("start"); }
  void fixedUpdate() override {
    if (!journal || !journal->skipFixed) note("fixedUpdate");
  }
  void update() override { note("update"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDestroy() override { note("onDestroy"); }

  void Ping() {
    ++pings;
    note("Ping");
  }
  void Pong() { note("Pong"); }
  void Add(float v) {
    total += v;
    note("Add");
  }
  void Fail() {
    note("Fail");
    throw std::runtime_error("deliberate");
  }
  static void declareOps(qv::OpBuilder<Probe>& b) {
    b.add("Ping", &Probe::Ping);
    b.add("Pong", &Probe::Pong);
    b.add("Add", &Probe::Add);
    b.add("Fail", &Probe::Fail);
  }

 private:
  void note(std::string_view what) {
    if (journal) journal->add(id + ":" + std::string(what));
    if (hook) hook(*this, what);
  }
};

inline Probe& addProbe(qv::GameObject& o, Journal& j, std::string id) {
  return o.addComponent<Probe>(&j, std::move(id));
}

// Collects warnings and errors while alive; info lines are dropped.
class LogCapture {
 public:
  LogCapture()
      : previous_(qv::setLogSink([this](qv::LogLevel level, std::string_view m) {
          if (level != qv::LogLevel::Info) lines_.emplace_back(m);
        })) {}
  ~LogCapture() { qv::setLogSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  [[nodiscard]] bool contains(std::string_view needle) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(needle) != std::string::npos; });
  }

 private:
  std::vector<std::string> lines_;
  qv::LogSink previous_;
};

}  // namespace qvtest
