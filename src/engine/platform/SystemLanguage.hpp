#pragma once
// The device's language, as the platform names it: "English", "Spanish", "ChineseTraditional",
// "Unknown" ... (one word per language, no spaces). The game maps these names to its own locale
// codes; the engine only turns what the operating system reports into a name.
//
//   fw::systemLanguageName("pt", "BR")   // "Portuguese"
//   fw::systemLanguageName("zh", "TW")   // "ChineseTraditional"

#include <string>
#include <string_view>
#include <vector>

namespace fw {

// The name for an ISO 639 language code and an optional ISO 3166 country (either case). Chinese is
// traditional in Taiwan, Hong Kong and Macau and simplified elsewhere. A code the engine does not
// know gives "Unknown".
std::string systemLanguageName(std::string_view language, std::string_view country = "");

// Every name `systemLanguageName` can answer, "Unknown" last.
const std::vector<std::string>& systemLanguageNames();

// The first preferred language of the user as SDL reports it (LANG, then LANGUAGE,
// on Linux; the system settings elsewhere), or "Unknown".
std::string querySystemLanguage();

}  // namespace fw
