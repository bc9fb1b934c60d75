#include "platform/services/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/inspect.h"
#include "platform/core/log.h"

extern char** environ;

namespace qv {

UrlOpener::UrlOpener() {
  Inspect::list("urls", [this] {
    std::vector<InspectValue> out;
    for (const auto& u : opened_) out.emplace_back(u);
    return out;
  });
}

UrlOpener::~UrlOpener() { Inspect::removeList("urls"); }

void UrlOpener::open(std::string_view url) {
  opened_.emplace_back(url);
  if (url.empty()) {
    logWarning("url opener: no address to open");
    return;
  }
  launch(opened_.back());
}

void XdgUrlOpener::launch(const std::string& url) {
  // Nobody waits for an opener; reap the ones that have finished so none stays
  // a zombie. Only our own children: others belong to whoever started them.
  std::erase_if(children_, [](int p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); rc != 0)
    logWarning("url opener: cannot start xdg-open: " + std::string(std::strerror(rc)));
  else
    children_.push_back(pid);
}

}  // namespace qv
