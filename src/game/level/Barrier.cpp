#include "game/level/Barrier.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Animation.hpp"
#include "game/level/HighlightPlane.hpp"
#include "game/level/RedCountdown.hpp"
#include "game/level/WorldUpdater.hpp"
#include "game/services/SoundManager.hpp"
#include "game/track/Railway.hpp"
#include "game/track/Road_01.hpp"

#include <cmath>

void Barrier::start() {
    if (fw::GameObject* plane = gameObject().findChild("hilight_plane"))
        high = plane->getComponent<HighlightPlane>();
    if (high) high->setEnabled();
    placePosts();
}

void Barrier::placePosts() {
    // The crossing lies on a road block two cells long, and the railway crosses one of its cells,
    // half a cell from the block's middle: posts set about the middle put one of them beside the
    // ballast with its arm over the rails. They stand about the railway instead, one each side.
    float sum = 0;
    int n = 0;
    for (const Railway* piece : engine().findObjectsOfType<Railway>())
        for (const TrackMesh::Line& line : piece->centreLines())
            for (const TrackMesh::Point& p : line.points) {
                const fw::Vec3 local = gameObject().inverseTransformPoint(p.position);
                if (std::abs(local.x) > ROAD_BLOCK_HALF || std::abs(local.z) > ROAD_BLOCK_HALF) continue;
                sum += local.x;
                ++n;
            }
    if (n == 0) return;
    const float along = sum / static_cast<float>(n);  // where the railway crosses, along the road
    for (const auto& [name, side] : {std::pair{"dummy_01", -1.0f}, std::pair{"dummy_02", 1.0f}})
        if (fw::GameObject* post = gameObject().findChild(name)) {
            fw::Vec3 at = post->localPosition();
            at.x = along + side * POST_FROM_RAILWAY;
            post->setLocalPosition(at);
        }
}

void Barrier::onTapReleased() {
    DoOnMouseUp();
}

void Barrier::DoOnMouseUp() {
    changeBarrier();
}

void Barrier::changeBarrier() {
    // A refused tap is not counted and does not restart the countdown.
    if (estado != BARRIER_OPEN) {
        if (high) high->setError();
        return;
    }
    ++WorldUpdater::num_clicks;
    if (high) high->setClick();
    time_remaining = RedCountdown::kSeconds;
    estado = BARRIER_CLOSED;
    setFrenando(true);
    playArms("barrier_down");
}

void Barrier::fixedUpdate() {
    if (estado != BARRIER_CLOSED) return;
    // The step works directly on `time_remaining` and also gets the plane; the crossing stays
    // closed until it returns true.
    if (!RedCountdown::step(time_remaining, static_cast<float>(engine().time().fixedDeltaTime()), high.get()))
        return;
    SoundManager::playSound(engine(), "click_rail");
    estado = BARRIER_OPEN;
    setFrenando(false);
    playArms("barrier_up");
    // Brings back the orange tint, which the click flash left near grey.
    if (high) high->setEnabled();
}

void Barrier::setFrenando(bool fr) {
    // Unset references, and objects without a Road_01 below them, are skipped, so a crossing may
    // control fewer than three pieces.
    for (const fw::Ref<fw::GameObject>* tramo : {&tramo1, &tramo2, &tramo3})
        if (*tramo)
            if (Road_01* road = (*tramo)->getComponentInChildren<Road_01>(true)) road->setFrenando(fr);
}

void Barrier::playArms(const char* clip) {
    for (const char* arm : {"dummy_01/barrier", "dummy_02/barrier"})
        if (fw::GameObject* object = gameObject().findChild(arm))
            if (fw::Animation* animation = object->getComponent<fw::Animation>()) animation->play(clip);
}
