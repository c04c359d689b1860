#pragma once
// A keyframed transform animation: curves of local position, Euler rotation or scale of the object
// that plays it or of its descendants, sampled linearly between keys. Times are seconds of game time
// from the clip's start.
//
// In a scene or template file, as a field of `Animation`:
//   {"name": "lever_01", "length": 0.5, "loop": false,
//    "tracks": [{"path": "handle", "property": "rotation",
//                "keys": [[0, 0, 0, 0], [0.5, 0, 0, 60]]}]}        // [time, x, y, z]

#include "engine/core/Math.hpp"
#include "engine/scene/FieldCodec.hpp"

#include <string>
#include <vector>

namespace fw {

class GameObject;

struct AnimationKey {
    float time = 0;  // seconds from the clip's start
    Vec3 value{0, 0, 0};
};

struct AnimationTrack {
    enum class Property { Position, Rotation, Scale };
    std::string path;  // descendant of the playing object ("" is the object itself)
    Property property = Property::Position;
    std::vector<AnimationKey> keys;  // in time order

    // The value at `time`: the first key's before it starts, the last key's after it ends.
    Vec3 sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds; the last key's time when the file leaves it out
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Puts every animated object of `root` where the clip has it at `time`.
    void apply(GameObject& root, float time) const;
};

template <>
struct FieldCodec<AnimationClip> {
    static void read(const Json& value, LoadContext& context, AnimationClip& clip);
};

}  // namespace fw
