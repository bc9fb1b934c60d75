// The host's answers to the device queries.
#include "platform/device.h"

#include <openssl/evp.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <utility>

namespace qv {

namespace {

// Per-app salt: the same machine gives other apps other identifiers.
constexpr std::string_view kIdSalt = "quorvane-device-id-1:";

// A file that cannot be opened gives the same empty string as a blank first line, so callers need
// only test for empty before trying their next source.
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
      // The prefix PRETTY_NAME= is 12 characters long, so what remains is the value, possibly
      // still in quotes.
      std::string v = line.substr(12);
      // The size test keeps a value that is one lone quote from matching as both its opening and
      // its closing quote.
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return v;
    }
  return {};
}

}  // namespace

std::string languageNameOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  // With no separator find_first_of gives npos, and substr then keeps the whole string:
  // "pt_BR.UTF-8" gives "pt" with region "BR", while plain "de" gives "de" with an empty region.
  const std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
  const std::string_view region =
      locale.find('_') == std::string_view::npos ? std::string_view{} : locale.substr(locale.find('_') + 1, 2);
  // Chinese is the one language here whose region matters: "zh_HK" is Traditional, while "zh_CN"
  // and a bare "zh" are Simplified.
  if (lang == "zh")
    return region == "TW" || region == "HK" || region == "MO" ? "ChineseTraditional" : "ChineseSimplified";
  static const std::pair<std::string_view, std::string_view> names[] = {
      {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
      {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},
      {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
      {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
      {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
      {"nb", "Norwegian"}, {"no", "Norwegian"},  {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
      {"ro", "Romanian"},  {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
      {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
      {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"}};
  for (auto [code, name] : names)
    if (lang == code) return std::string(name);
  return "Unknown";
}

std::string saltedDeviceHash(std::string_view machineId) {
  const std::string input = std::string(kIdSalt) + std::string(machineId);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // EVP_Digest returns 1 on success and sets n to the digest length, 32 bytes for SHA-256, so the
  // result is 64 hex digits. On failure the caller gets an empty string.
  if (EVP_Digest(input.data(), input.size(), digest, &n, EVP_sha256(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < n; ++i) {
    // High half first, so the byte 0xA7 becomes "a7".
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

HostDevice::HostDevice() {
  const char* locale = nullptr;
  // The first variable that is set and not empty wins: with LC_ALL set to nothing and
  // LANG=fr_FR.UTF-8, the language is French.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      locale = v;
      break;
    }
  // With none of the three set, the empty locale is reported as English, not as Unknown.
  language_ = languageNameOfLocale(locale ? locale : "");

  utsname u{};
  if (uname(&u) == 0) {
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
    char host[256] = {};
    // One byte less than the buffer is offered, so the last zero stays in place and the name is
    // terminated even if it was cut short.
    gethostname(host, sizeof host - 1);
    machine = host;
  }
  id_ = saltedDeviceHash(machine);
}

}  // namespace qv
