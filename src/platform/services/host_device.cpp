// The Linux host's answers to the device queries; the identifier is a salted
// SHA-256 of the machine id (OpenSSL), so the browser build has its own.
#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/services/device.h"

namespace qv {

namespace {

// Per-app salt: the same machine gives other apps other identifiers.
constexpr std::string_view kIdSalt = "quorvane-device-id-1:";

// A file that cannot be opened gives an empty string, which the constructor takes as its cue to
// try the next source.
std::string firstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

std::string osReleaseName() {
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with("PRETTY_NAME=")) {
      // 12 is the length of "PRETTY_NAME=".
      std::string v = line.substr(12);
      // Quotes go only as a pair; the size check keeps a lone quote from counting as both ends.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  return {};
}

}  // namespace

std::string saltedDeviceHash(std::string_view machineId) {
  const std::string input = std::string(kIdSalt) + std::string(machineId);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // A failed digest gives an empty string instead of a partial hash.
  if (EVP_Digest(input.data(), input.size(), digest, &n, EVP_sha256(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    // High half first, so byte 0xa5 becomes "a5" and the 32 bytes give 64 characters.
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

HostDevice::HostDevice() {
  const char* locale = nullptr;
  // The first variable that is set and not empty wins, in the order POSIX gives them precedence
  // for messages.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      locale = v;
      break;
    }
  language_ = languageNameOfLocale(locale ? locale : "");

  utsname u{};
  if (uname(&u) == 0) {
    // Builds system, release, optional distribution name and machine, in the shape "Linux 6.1
    // (Name) x86_64".
    os_ = std::string(u.sysname) + " " + u.release;
    if (std::string pretty = osReleaseName(); !pretty.empty()) os_ += " (" + pretty + ")";
    os_ += std::string(" ") + u.machine;
  } else {
    os_ = "Linux";
  }

  model_ = firstLine("/sys/devices/virtual/dmi/id/product_name");
  if (model_.empty()) model_ = "PC";

  std::string machine = firstLine("/etc/machine-id");
  if (machine.empty()) machine = firstLine("/var/lib/dbus/machine-id");
  if (machine.empty()) {
    // Zero-filled and passed one byte short, so the name stays terminated even when cut.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    machine = host;
  }
  id_ = saltedDeviceHash(machine);
}

}  // namespace qv
