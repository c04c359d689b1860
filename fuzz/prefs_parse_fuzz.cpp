// Any text parses into a table of non-empty keys and values without separators in them, and the
// dump of that table, once blank entries are gone, parses back to itself.

#include <cstdint>
#include <cstdlib>
#include <string>
#include "FuzzCheck.hpp"

#include "FuzzStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzStore fuzzStore;
    PlayerPrefsCustom::parse(std::string(reinterpret_cast<const char*>(data), size));
    PlayerPrefsCustom::prefs_data.forEach([](const std::string& key, const std::string& value) {
        fuzzCheck(!key.empty() && !value.empty());
        fuzzCheck(key.find_first_of("\t\n") == std::string::npos &&
                  value.find_first_of("\t\n") == std::string::npos);
    });
    PlayerPrefsCustom::parse(PlayerPrefsCustom::dump());
    const std::string settled = PlayerPrefsCustom::dump();
    PlayerPrefsCustom::parse(settled);
    fuzzCheck(PlayerPrefsCustom::dump() == settled);
    return 0;
}
