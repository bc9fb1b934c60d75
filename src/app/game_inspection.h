// What the runner's state dump shows of the game: the shared statics by their
// names, the texts and pressable objects on screen, and the host calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qv {

class DesktopHostActivity;

// Registers its providers with qv::Inspect for its lifetime, except where a
// part of the game already shows that name itself.
class GameInspection {
 public:
  explicit GameInspection(std::shared_ptr<DesktopHostActivity> host);
  ~GameInspection();
  GameInspection(const GameInspection&) = delete;
  GameInspection& operator=(const GameInspection&) = delete;

 private:
  std::shared_ptr<DesktopHostActivity> host_;
  std::vector<std::string> states_;  // registered here, removed again at the end
  bool hostListed_ = false;
};

}  // namespace qv
