// Any text as a sim script: either a script whose actions are in time order with finite times and
// the words each action needs, or a std::runtime_error naming the script and a line.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include "FuzzCheck.hpp"

#include "app/SimScript.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const SimScript script = SimScript::parse(text, "f.script");
        double last = 0;
        for (const SimAction& a : script.actions()) {
            fuzzCheck(std::isfinite(a.time) && a.time >= last && std::isfinite(a.duration) &&
                      a.duration >= 0);
            fuzzCheck(std::isfinite(a.x) && std::isfinite(a.y));
            if (a.kind == SimAction::Tap || a.kind == SimAction::Key) fuzzCheck(!a.text.empty());
            last = a.time;
        }
    } catch (const std::runtime_error& e) {
        fuzzCheck(std::string(e.what()).starts_with("f.script:"));
    }
    return 0;
}
