#pragma once
// Every clip the game plays, with the recipe that makes it. A clip's name is its resource path under
// "Audio/" without the extension: "pito" is "Audio/pito", written to Audio/pito.wav.

#include <functional>
#include <string>
#include <vector>

struct Sound {
    std::vector<float> samples;  // interleaved
    int channels = 1;
    bool loop = false;  // a music loop: the last sample runs on into the first
};

struct SoundRecipe {
    std::string name;
    std::string description;  // how it is made, in one line
    std::function<Sound()> make;
    // Loudness against the library's common level, in dB: a sound the game repeats often (a brake)
    // sits a little under it; one the game plays at half volume (the dynamite blast) a little over.
    double loudnessDb = 0;
};

std::vector<SoundRecipe> effectRecipes();
std::vector<SoundRecipe> musicRecipes();
