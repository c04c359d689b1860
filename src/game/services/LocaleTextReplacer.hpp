#pragma once
// Put on an object with a text label: the label's own text, as the designer typed it, is a locale
// key, and the component shows its translation instead (with one placeholder filled, a prefix and a
// suffix, in the chosen letter case). The key is kept in `original_label`, so translating again
// after a language change starts from the key, never from an earlier translation.
//
// C++ texts cannot be absent, so `key` and `value` are always used as set (empty by default).

#include "engine/core/Component.hpp"
#include "game/services/TextFormat.hpp"

#include <string>

namespace fw {
class Engine;
}

class LocaleTextReplacer : public fw::Component {
public:
    bool parsed = false;
    TextFormat format = TextFormat::Normal;
    std::string prefix;
    std::string sufix;
    std::string key;
    std::string value;
    std::string original_label;

    void awake() override;
    virtual void ReplaceLiteral();
    // Translates again every active label that carries this component, in both scenes.
    static void RefreshAll(fw::Engine& engine);

    // The letter-case rules of `format`, on UTF-8 text.
    static std::string applyFormat(const std::string& text, TextFormat format);
};
