/*
 * Builds the cow out of simple solids, one mesh for each part. On waking, the era is picked once,
 * and each name in the parts list is built and handed to `showOn`. The three part builders draw
 * their colours from one coat table, so the parts match. A name added to the list needs its own
 * branch in `build`.
 */
#include "game/track/CowLook.hpp"

#include "game/look/ModelKit.hpp"

namespace {

using fw::Color;

struct Coat {
    Color hide, patch, nose, hoof, horn;
    bool longhorn;
};

// Every era but the far west falls through to the second coat, the future included.
Coat coatOf(Era era) {
    if (era == Era::FarWest)
        return {{0.62f, 0.3f, 0.16f, 1}, {0.94f, 0.91f, 0.84f, 1}, {0.86f, 0.72f, 0.6f, 1},
                {0.2f, 0.16f, 0.14f, 1}, {0.93f, 0.88f, 0.74f, 1}, true};
    return {{0.96f, 0.95f, 0.92f, 1}, {0.15f, 0.13f, 0.13f, 1}, {0.91f, 0.64f, 0.66f, 1},
            {0.2f, 0.17f, 0.16f, 1},  {0.85f, 0.79f, 0.64f, 1}, false};
}

void body(ModelKit& k, Era era) {
    const Coat c = coatOf(era);
    // A barrel of a body with a ridge along the back, patches standing just proud of its flanks.
    k.cylinder({0, 1.15f, 0}, {1.0f, 1.9f, 0.9f}, c.hide, {90, 0, 0}, 10);
    k.box({0.45f, 1.2f, -0.35f}, {0.1f, 0.5f, 0.75f}, c.patch)
        .box({-0.45f, 1.12f, 0.35f}, {0.1f, 0.45f, 0.6f}, c.patch)
        .box({0.12f, 1.56f, -0.5f}, {0.5f, 0.1f, 0.5f}, c.patch);
    k.box({0, 0.64f, -0.45f}, {0.38f, 0.2f, 0.4f}, c.nose);  // the udder
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.7f, 0.7f}) {
            // The leg ends at y = 0.04, inside the hoof, which runs from the ground to 0.12 and is
            // 0.02 wider, so the joint is hidden.
            k.box({x, 0.42f, z}, {0.2f, 0.76f, 0.22f}, c.hide);
            k.box({x, 0.06f, z}, {0.22f, 0.12f, 0.24f}, c.hoof);
        }
}

void head(ModelKit& k, Era era) {
    const Coat c = coatOf(era);
    k.box({0, 0.05f, 0.3f}, {0.52f, 0.52f, 0.6f}, c.hide);
    k.box({0, -0.12f, 0.65f}, {0.48f, 0.3f, 0.22f}, c.nose);
    // The longhorn keeps this box but in the hide colour, so its outline stays the same and no
    // patch shows.
    k.box({0.14f, 0.17f, 0.42f}, {0.28f, 0.26f, 0.4f}, c.longhorn ? c.hide : c.patch);  // round one eye
    for (float side : {-1.0f, 1.0f}) {
        // The eye's outer face is at 0.282, just beyond the patch's side at 0.28; any closer in,
        // the patch would cover it.
        k.box({side * 0.262f, 0.15f, 0.46f}, {0.04f, 0.09f, 0.09f}, {0.06f, 0.05f, 0.05f, 1});
        k.box({side * 0.36f, 0.18f, 0.22f}, {0.22f, 0.07f, 0.14f}, c.hide, {0, 0, side * -15});
        if (c.longhorn)  // long horns reaching out sideways, tips lifting
            k.cone({side * 0.6f, 0.34f, 0.2f}, {0.09f, 0.72f, 0.09f}, c.horn, {0, 0, side * -75}, 6);
        else
            k.cone({side * 0.24f, 0.38f, 0.2f}, {0.08f, 0.25f, 0.08f}, c.horn, {0, 0, side * -25}, 6);
    }
    // One side only: x = 0.47 is the ear's centre at 0.36 plus half its width of 0.22.
    if (era == Era::Future) k.box({0.47f, 0.14f, 0.22f}, {0.02f, 0.1f, 0.08f}, EraStyle::palette(era).light);
}

void tail(ModelKit& k, Era era) {
    const Coat c = coatOf(era);
    // Everything hangs below the part's origin, so turning the child swings the tail from its
    // root.
    k.box({0, -0.35f, 0}, {0.06f, 0.7f, 0.06f}, c.hide).box({0, -0.74f, 0}, {0.12f, 0.18f, 0.12f}, c.hoof);
}

}  // namespace

const std::vector<std::string>& CowLook::parts() {
    static const std::vector<std::string> names{"body", "head", "tail"};
    return names;
}

// An unknown part name is no error: it gives a mesh with nothing added to it.
fw::Mesh CowLook::build(const std::string& part, Era era) {
    ModelKit k;
    if (part == "body")
        body(k, era);
    else if (part == "head")
        head(k, era);
    else if (part == "tail")
        tail(k, era);
    // A member of a local is not moved implicitly on return; without the move the mesh would be
    // copied.
    return std::move(k.mesh);
}

void CowLook::awake() {
    const Era chosen = style();
    for (const std::string& part : parts()) showOn(part, build(part, chosen));
}
