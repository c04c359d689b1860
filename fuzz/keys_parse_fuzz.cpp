// Any text either carries into the registry or fails with std::invalid_argument; a registry that
// parsed serialises to a text that parses again.

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include "FuzzCheck.hpp"

#include "FuzzStore.hpp"
#include "game/progress/Keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzStore fuzzStore;
    fuzzStore.store().deleteAll();
    Keys::reset();
    Keys::keys_loaded = true;  // no stored list to read: only the text under test
    try {
        Keys::ParsePrefs(std::string(reinterpret_cast<const char*>(data), size), false);
    } catch (const std::invalid_argument&) {
        return 0;
    }
    const std::string serial = Keys::SerializePrefs();
    fuzzStore.store().deleteAll();
    Keys::reset();
    Keys::keys_loaded = true;
    Keys::ParsePrefs(serial, false);  // an exception here escapes and stops the fuzzer
    fuzzCheck(Keys::SerializePrefs() == serial);
    return 0;
}
