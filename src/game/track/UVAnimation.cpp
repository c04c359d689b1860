/*
 * Each update checks the material index, then adds speed times frame time to the stored offset of
 * each listed texture the material has, so the offset itself is the only scroll state.
 */
#include "game/track/UVAnimation.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"

void UVAnimation::update() {
    fw::MeshRenderer* renderer = getComponent<fw::MeshRenderer>();
    const int materials = renderer ? renderer->materialCount() : 0;
    // A missing renderer counts as zero materials, so this one test also guards the dereference
    // below.
    if (numMaterial < 0 || numMaterial >= materials) {
        error("Error in UVAnimation, numMaterial out of range");
        return;
    }
    fw::Material& material = *renderer->materialAt(numMaterial);
    const float dt = static_cast<float>(engine().time().deltaTime());
    for (const std::string& name : typeTextureNames) {
        if (material.hasTexture(name))
            material.setTextureOffset(name,
                                      material.textureOffset(name) + fw::Vec2(USpeed * dt, VSpeed * dt));
        else
            error("Error in UVAnimation, texture " + name + " not found");
    }
}

void UVAnimation::error(const std::string& text) {
    if (reported_.insert(text).second) engine().log().error(text);
}
