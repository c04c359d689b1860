// Any text read as the locale table, English first and Spanish laid over it, gives a table of
// non-empty keys without separators in them, texts without tabs or unreplaced "\n" sequences, and
// the overlay keeps every English key.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>
#include "FuzzCheck.hpp"

#include "game/services/LocaleManager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LocaleManager::reset();
    const bool english = LocaleManager::loadTSVLocale("en", text, false);
    fuzzCheck(english == LocaleManager::locale.has_value());
    std::vector<std::string> keys;
    if (english)
        for (const auto& [key, value] : *LocaleManager::locale) keys.push_back(key);
    const bool spanish = LocaleManager::loadTSVLocale("ES", text, true);
    if (!LocaleManager::locale) return 0;
    for (const auto& [key, value] : *LocaleManager::locale) {
        fuzzCheck(!key.empty() && key.find_first_of("\t\n") == std::string::npos);
        fuzzCheck(value.find('\t') == std::string::npos && value.find("\\n") == std::string::npos);
    }
    for (const std::string& key : keys) fuzzCheck(LocaleManager::locale->count(key) == 1);
    fuzzCheck(spanish || LocaleManager::locale->size() == keys.size());
    return 0;
}
