#pragma once
// A property a fuzz target holds its code to: libFuzzer keeps the input that breaks it.

#include <cstdlib>

inline void fuzzCheck(bool condition) {
    if (!condition) std::abort();
}
