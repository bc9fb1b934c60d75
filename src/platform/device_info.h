// What the game asks about the device it runs on. For now this is network
// reachability; the headless default is a device on a local network.
#pragma once

namespace qv {

class Engine;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Installed with engine.get<qv::DeviceInfo>(); a front end or the scenario
// runner's `network on|off` sets what it reports.
class DeviceInfo {
 public:
  DeviceInfo() = default;
  explicit DeviceInfo(Engine&) {}

  [[nodiscard]] NetworkReachability internetReachability() const noexcept { return reachability_; }
  void setInternetReachability(NetworkReachability r) noexcept { reachability_ = r; }

 private:
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

}  // namespace qv
