#pragma once
// The letter case a translated label is put in (`LocaleTextReplacer::format`).

#include <cstdint>

enum class TextFormat : std::int32_t {
    Normal = 0,
    UpperCase = 1,
    LowerCase = 2,
    Capitalize = 3,
    UpperCaseFirst = 4,
};
