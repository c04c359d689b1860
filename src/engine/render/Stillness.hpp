#pragma once
// Which of the things a pass draws have stood as they are for a while. Each frame every thing is
// named by a key of what it draws (its mesh where it stands, in its colours); a thing stands still
// once its key has come back `frames` frames in a row, and the still ones together have a key of
// their own, the same whatever order they come in, so that a picture of them can be kept until it
// changes.

#include <cstdint>
#include <unordered_map>

namespace fw {

class Stillness {
public:
    explicit Stillness(int frames) : frames_(frames) {}

    // Counts a thing drawn this frame; true if it stands still.
    bool stands(std::uint64_t key);
    // The key of this frame's still things; what comes next counts for the next frame.
    std::uint64_t endFrame();

private:
    int frames_;
    std::unordered_map<std::uint64_t, int> now_, last_;
    std::uint64_t stillKey_ = 0;
};

}  // namespace fw
