/*
 * Loads keyframed clips from JSON and plays them onto a hierarchy of game objects. Reading checks
 * that each track has keys and that they are in time order, which the search in sampling relies
 * on. Playing samples each track at one time and writes the value to the object its path names.
 * Neither the loop flag nor the length affects this: a time past the last key holds that key's
 * value, so wrapping is up to whoever passes the time.
 */
#include "engine/render/AnimationClip.hpp"

#include "engine/core/GameObject.hpp"

#include <algorithm>

namespace fw {

Vec3 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The early returns leave a time strictly between the first and last key, so a later key
    // exists and has one before it. Where keys share a time, the last of them wins: with keys at
    // 0, 1, 1, 2 and time 1, `a` is the second key at 1.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& key) { return t < key.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float u = span > 0 ? (time - a.time) / span : 1.0f;
    // Each component is blended on its own: from 0 at time 0 to 60 at 0.5, time 0.125 gives u =
    // 0.25 and 15. Euler angles take no shorter way round, so 350 to 10 turns back through 180.
    return a.value + (b.value - a.value) * u;
}

void AnimationClip::apply(GameObject& root, float time) const {
    for (const AnimationTrack& track : tracks) {
        GameObject* target = track.path.empty() ? &root : root.findChild(track.path);
        if (!target) continue;  // a clip may animate parts a variant of the model lacks
        const Vec3 value = track.sample(time);
        switch (track.property) {
            case AnimationTrack::Property::Position:
                target->setLocalPosition(value);
                break;
            case AnimationTrack::Property::Rotation:
                target->setLocalEulerAngles(value);
                break;
            case AnimationTrack::Property::Scale:
                target->setLocalScale(value);
                break;
        }
    }
}

void FieldCodec<AnimationClip>::read(const Json& value, LoadContext&, AnimationClip& clip) {
    // Tracks are appended below, so a clip that is read again must start empty.
    clip = AnimationClip{};
    for (const auto& [key, member] : value.asObject())
        if (key != "name" && key != "length" && key != "loop" && key != "tracks")
            member.fail("unknown key '" + key + "' in an animation clip (name, length, loop, tracks)");
    clip.name = value.at("name").asString();
    if (const Json* loop = value.find("loop")) clip.loop = loop->asBool();
    float lastKey = 0;
    for (const Json& t : value.at("tracks").asArray()) {
        AnimationTrack track;
        if (const Json* path = t.find("path")) track.path = path->asString();
        const Json& property = t.at("property");
        if (property.asString() == "position")
            track.property = AnimationTrack::Property::Position;
        else if (property.asString() == "rotation")
            track.property = AnimationTrack::Property::Rotation;
        else if (property.asString() == "scale")
            track.property = AnimationTrack::Property::Scale;
        else
            property.fail("expected \"position\", \"rotation\" or \"scale\"");
        for (const Json& k : t.at("keys").asArray()) {
            if (!k.isArray() || k.asArray().size() != 4) k.fail("expected a key [time, x, y, z]");
            const auto& n = k.asArray();
            AnimationKey key{n[0].asFloat(), Vec3(n[1].asFloat(), n[2].asFloat(), n[3].asFloat())};
            // Equal times pass, which lets two keys at one time make a sudden jump.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                k.fail("keys must be in time order");
            track.keys.push_back(key);
        }
        if (track.keys.empty()) t.fail("a track needs at least one key");
        // The longest track sets the default length: tracks ending at 0.5 and 2 give 2.
        lastKey = std::max(lastKey, track.keys.back().time);
        clip.tracks.push_back(std::move(track));
    }
    clip.length = lastKey;
    if (const Json* length = value.find("length")) {
        clip.length = length->asFloat();
        if (clip.length < 0) length->fail("a clip's length cannot be negative");
    }
}

}  // namespace fw
