// System locale names as the language names the game and the ad server use
// (the host's other answers are in host_device.cpp and, in the browser, web/).
#include "platform/services/device.h"

#include <utility>

namespace qv {

// Turns a locale name into a language name by cutting out its language and region codes, treating
// Chinese by region and looking the rest up in a fixed table.
std::string languageNameOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "English";
  // Ends at the first separator, or takes the whole name when there is none: "de_DE.UTF-8" and
  // "de" both give "de".
  const std::string_view lang = locale.substr(0, locale.find_first_of("_.@"));
  const std::string_view region =
      locale.find('_') == std::string_view::npos ? std::string_view{} : locale.substr(locale.find('_') + 1, 2);
  // Handled ahead of the table because one code has two names: "zh_HK.UTF-8" is traditional, while
  // "zh_CN" and a bare "zh" are simplified.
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
  // The whole code must match, case included, so "fil" is not taken for "fi" and ends as
  // "Unknown".
  for (auto [code, name] : names)
    if (lang == code) return std::string(name);
  return "Unknown";
}

}  // namespace qv
