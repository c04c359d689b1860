/*
 * Reads one sound entry from JSON and later fetches its clip. Reading stores only the path;
 * loadClip turns it into a clip once an engine is at hand.
 */
#include "game/services/NamedAudio.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Engine.hpp"

void NamedAudio::loadClip(fw::Engine& engine) {
    // With no audio engine the clip stays null, and a later call tries again.
    if (audio || audioPath.empty()) return;
    if (fw::AudioEngine* sound = engine.audio()) audio = sound->clips().load(audioPath);
}

void fw::FieldCodec<NamedAudio>::read(const fw::Json& value, fw::LoadContext&, NamedAudio& out) {
    if (!value.isObject())
        value.fail("expected a sound {\"name\": ..., \"audio\": ..., \"loop\": ..., \"vol\": ...}");
    // Clears whatever an earlier read left in out.
    out = NamedAudio();
    out.name = value.at("name").asString();
    for (const auto& [key, item] : value.asObject()) {
        if (key == "name") continue;
        if (key == "audio") {
            if (!item.isNull()) out.audioPath = item.asString();
        } else if (key == "loop") {
            out.loop = item.asBool();
        } else if (key == "vol") {
            out.vol = item.asFloat();
            // The negated range test refuses NaN as well.
            if (!(out.vol >= 0 && out.vol <= 1)) item.fail("a sound's vol is between 0 and 1");
        } else {
            item.fail("a sound has no key '" + key + "' (name, audio, loop, vol)");
        }
    }
}
