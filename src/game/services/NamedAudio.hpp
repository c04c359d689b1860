#pragma once
// One entry of a sound table: the name callers play it by, its clip, whether it loops and its own
// volume. Both SoundManager and PlayerSoundManager keep their tables as lists of these.
//
// In a template or scene file an entry is written
//   {"name": "click", "audio": "Audio/click", "loop": false, "vol": 1}
// where "audio" is the clip's resource path (null or left out for none), "loop" is false and "vol"
// is 1 unless given. The clip itself is loaded when the table's owner builds its pool.

#include "engine/scene/FieldCodec.hpp"

#include <memory>
#include <string>

namespace fw {
class AudioClip;
class Engine;
}  // namespace fw

struct NamedAudio {
    std::string name;
    std::shared_ptr<const fw::AudioClip> audio;  // null: absent, the entry plays nothing
    std::string audioPath;                       // resource path of `audio`, as the file gives it
    bool loop = false;
    float vol = 1;  // the clip's own volume factor, 0..1

    // Loads `audio` from `audioPath` through the engine's clip store, unless it is already set.
    void loadClip(fw::Engine& engine);
};

template <>
struct fw::FieldCodec<NamedAudio> {
    static void read(const fw::Json& value, fw::LoadContext& context, NamedAudio& out);
};
