// The dump's fields for a tester beyond the game's statics: the sounds started
// since the previous dump and those playing now, watched objects, the main
// camera, and the ad engine's state with the events it raised since the
// previous dump.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace qv {

class Engine;

class TesterView {
 public:
  // Listens to the ad engine's five events from now on.
  TesterView();
  ~TesterView();
  TesterView(const TesterView&) = delete;
  TesterView& operator=(const TesterView&) = delete;

  // Adds names to the watched objects (each once).
  void watch(const std::vector<std::string>& names);

  // Fills sounds, watch, camera and adEngine into a dump; what they list "since
  // the previous dump" starts again from here.
  void addTo(nlohmann::json& dump, Engine& engine);

  // A long session raises events for hours without a dump: only so many are kept.
  static constexpr std::size_t kEventsKept = 256;

 private:
  void raised(const char* event);

  std::vector<std::string> watched_;
  std::size_t soundsSeen_ = 0;  // starts counted so far, dropped ones included
  struct Raised {
    const char* event;
    long long frame;
  };
  std::vector<Raised> events_;
  std::size_t eventsDropped_ = 0;
};

}  // namespace qv
