// Opening an address outside the game (store pages): the desktop hands it to the
// system's opener, headless runs only record it for the state dump.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class UrlOpener {
 public:
  UrlOpener();
  virtual ~UrlOpener();
  UrlOpener(const UrlOpener&) = delete;
  UrlOpener& operator=(const UrlOpener&) = delete;

  // Records the address, then hands it on. A failure to open is logged, never
  // reported to the caller (nothing in the game could act on it).
  void open(std::string_view url);
  [[nodiscard]] const std::vector<std::string>& opened() const noexcept { return opened_; }

 protected:
  // Headless: nothing leaves the process.
  virtual void launch(const std::string&) {}

 private:
  std::vector<std::string> opened_;
};

// Starts `xdg-open URL` with the address as its one argument: no shell sees it,
// so an address cannot turn into a command.
class XdgUrlOpener final : public UrlOpener {
 protected:
  void launch(const std::string& url) override;

 private:
  std::vector<int> children_;
};

}  // namespace qv
