/*
 * Turns the object's forward axis round to give the unit vector towards the sun.
 */
#include "engine/render/Light.hpp"

#include "engine/core/GameObject.hpp"

namespace fw {

Vec3 Light::towardsLight() const {
    return -glm::normalize(gameObject().forward());
}

}  // namespace fw
