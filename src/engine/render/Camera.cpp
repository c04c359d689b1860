/*
 * Builds left-handed view and projection matrices from the object's transform and maps between
 * world points and screen pixels. worldToScreen applies their product and screenRay its inverse,
 * so both must be given the same screen size to agree.
 */
#include "engine/render/Camera.hpp"

#include "engine/core/GameObject.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace fw {

Mat4 Camera::view() const {
    const GameObject& o = gameObject();
    return glm::lookAtLH(o.position(), o.position() + o.forward(), o.up());
}

float Camera::verticalFieldOfView(float aspect) const {
    if (keepWidthBelowAspect <= 0 || aspect <= 0 || aspect >= keepWidthBelowAspect) return fieldOfView;
    // Half the view's width at depth one, held constant as the screen narrows. With 60 degrees
    // kept below 1.5, an aspect of 0.75 gives 0.577 * 1.5 / 0.75 = 1.155, about 98 degrees.
    const float halfWidth = std::tan(glm::radians(fieldOfView) / 2) * keepWidthBelowAspect;
    return glm::degrees(2 * std::atan(halfWidth / aspect));
}

Mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView(aspect)), aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreen(Vec3 world, int width, int height) const {
    const Vec4 clip = projection(static_cast<float>(width) / height) * view() * Vec4(world, 1);
    const Vec3 ndc = Vec3(clip) / clip.w;
    // Measured along the forward axis in world units, since ndc.z is not linear in distance.
    const float depth = glm::dot(world - gameObject().position(), gameObject().forward());
    return {(ndc.x + 1) * 0.5f * width, (1 - ndc.y) * 0.5f * height, depth};
}

Ray Camera::screenRay(Vec2 screen, int width, int height) const {
    const Mat4 inverse = glm::inverse(projection(static_cast<float>(width) / height) * view());
    const Vec2 ndc(screen.x / width * 2 - 1, 1 - screen.y / height * 2);
    Vec4 near = inverse * Vec4(ndc, -1, 1);
    Vec4 far = inverse * Vec4(ndc, 1, 1);
    near /= near.w;
    far /= far.w;
    return {Vec3(near), glm::normalize(Vec3(far - near))};
}

}  // namespace fw
