/*
 * Builds and runs a pair of bogies without a real train. The bogies are found by child name at
 * start and introduced to each other; from then on each physics step asks both for their next
 * points and derives the body's place and facing from those two points alone. The body therefore
 * follows the bogies, never the other way round. The visible locomotive is a child, so it needs no
 * code of its own to move.
 */
#include "game/track/BogieDriver.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/track/TrainWheelsMove.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>

namespace {

// Null both when the child is absent and when it carries no TrainWheelsMove, so callers need a
// single check.
TrainWheelsMove* bogieAt(fw::GameObject& vehicle, const char* name) {
    fw::GameObject* child = vehicle.findChild(name);
    return child ? child->getComponent<TrainWheelsMove>() : nullptr;
}

fw::Vec3 nextPoint(const TrainWheelsMove& bogie) {
    return {bogie.nextx, bogie.nexty, bogie.nextz};
}

// A primitive at `centre` scaled by `size`, turned by `degrees` (Euler angles) first.
fw::Mat4 placed(fw::Vec3 centre, fw::Vec3 size, fw::Vec3 degrees = {0, 0, 0}) {
    // Read from right to left: scale, then turn, then move. Scaling first keeps `size` in the
    // primitive's own axes, so a cylinder's length is still its y size after it has been turned.
    return glm::translate(fw::Mat4(1), centre) * glm::mat4_cast(fw::quatFromEuler(degrees)) *
           glm::scale(fw::Mat4(1), size);
}

}  // namespace

BogieDriver& BogieDriver::lay(fw::Engine& engine, const std::string& name, fw::Vec3 front, fw::Vec3 rear,
                              float speed) {
    fw::GameObject& train = engine.createObject(name);
    const fw::Vec3 middle = (front + rear) * 0.5f;
    train.setPosition(middle);
    // The names must match those start looks up, and tipo_rueda tells the front bogie (0) from the
    // rear one (1).
    const struct {
        const char* name;
        fw::Vec3 at;
        int tipo_rueda;
    } bogies[] = {{"TrainPointDel", front, 0}, {"TrainPointTras", rear, 1}};
    for (const auto& b : bogies) {
        fw::GameObject& child = train.addChild(std::make_unique<fw::GameObject>(engine, b.name));
        child.setTag("trainpoint");
        // The new train has not been turned, so a plain difference serves as the local offset: a
        // front at z = 3 and a rear at z = 0 give a middle of 1.5 and offsets of +1.5 and -1.5.
        child.setLocalPosition(b.at - middle);
        child.addComponent<TrainWheelsMove>().tipo_rueda = b.tipo_rueda;
    }
    BogieDriver& driver = train.addComponent<BogieDriver>();
    driver.speed = speed;
    return driver;
}

void BogieDriver::start() {
    // Added before the bogies are checked, so an object without them still shows its locomotive;
    // it just stands still, because fixedUpdate returns early.
    addLocomotiveLook();
    train_del = bogieAt(gameObject(), "TrainPointDel");
    train_tras = bogieAt(gameObject(), "TrainPointTras");
    if (!train_del || !train_tras) {
        engine().log().error("BogieDriver on '" + gameObject().path() +
                             "' needs the children TrainPointDel and TrainPointTras with a TrainWheelsMove");
        return;
    }
    train_del->setOtherWheels(train_tras.get());
    train_tras->setOtherWheels(train_del.get());
}

void BogieDriver::fixedUpdate() {
    TrainWheelsMove* front = train_del.get();
    TrainWheelsMove* rear = train_tras.get();
    if (!front || !rear) return;
    front->moveNextPoint(speed);
    rear->moveNextPoint(speed);

    // The body between its bogies, facing from the rear one to the front one; the bogies exactly on
    // their points, where the next step's cell lookups will find them.
    const fw::Vec3 f = nextPoint(*front);
    const fw::Vec3 r = nextPoint(*rear);
    // Yaw is measured from +z towards +x: a difference of (3, 0, 0) gives 90 degrees. Pitch is
    // negated because a positive turn about x dips the +z nose: a front bogie 1 higher over 3
    // units of ground gives about -18.4 degrees.
    const fw::Vec3 d = f - r;
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = -std::atan2(d.y, std::hypot(d.x, d.z)) * 57.29578f;
    gameObject().setPosition((f + r) * 0.5f);
    gameObject().setEulerAngles({pitch, yaw, 0});
    // This has to follow the body's placement, since moving and turning the parent carries its
    // children along and would shift bogies placed earlier.
    front->gameObject().setPosition(f);
    rear->gameObject().setPosition(r);
}

void BogieDriver::addLocomotiveLook() {
    // In the object's space: its origin is on the rails half way between the bogies (3 units apart),
    // +z is forward. Rail height is y = 0, the gauge 1.5.
    const fw::Mesh box = fw::Mesh::box();
    const fw::Mesh cylinder = fw::Mesh::cylinder();
    const fw::Mesh sphere = fw::Mesh::sphere();
    const fw::Vec3 alongZ(90, 0, 0);  // a cylinder's axis turned from y to z
    const fw::Vec3 alongX(0, 0, 90);

    fw::Mesh dark;  // frame, wheels, cab roof and chimney
    dark.append(box, placed({0, 0.85f, 0}, {1.7f, 0.3f, 5.0f}));
    // Eight wheels in four pairs. An x of 0.75 on either side makes the 1.5 gauge, and a centre
    // height of 0.42, half the 0.84 diameter, rests them on the rails.
    for (const float z : {-1.9f, -1.1f, 1.1f, 1.9f})
        for (const float x : {-0.75f, 0.75f})
            dark.append(cylinder, placed({x, 0.42f, z}, {0.84f, 0.18f, 0.84f}, alongX));
    dark.append(box, placed({0, 2.98f, -1.55f}, {2.0f, 0.16f, 1.8f}));
    dark.append(cylinder, placed({0, 2.75f, 1.85f}, {0.45f, 0.9f, 0.45f}));
    fw::Mesh paint;  // boiler and cab
    paint.append(cylinder, placed({0, 1.7f, 0.75f}, {1.4f, 3.2f, 1.4f}, alongZ));
    paint.append(box, placed({0, 1.95f, -1.55f}, {1.8f, 1.9f, 1.5f}));
    fw::Mesh trim;  // dome and buffer beams
    trim.append(sphere, placed({0, 2.4f, 0.4f}, {0.6f, 0.6f, 0.6f}));
    trim.append(box, placed({0, 0.85f, 2.6f}, {1.9f, 0.4f, 0.2f}));
    trim.append(box, placed({0, 0.85f, -2.6f}, {1.9f, 0.4f, 0.2f}));

    auto look = std::make_unique<fw::GameObject>(engine(), "look");
    const struct {
        const char* name;
        fw::Mesh* mesh;
        fw::Color color;
    } parts[] = {
        {"dark", &dark, {0.13f, 0.13f, 0.14f, 1}},
        {"paint", &paint, {0.12f, 0.42f, 0.26f, 1}},
        {"trim", &trim, {0.70f, 0.16f, 0.10f, 1}},
    };
    for (const auto& part : parts) {
        auto child = std::make_unique<fw::GameObject>(engine(), part.name);
        fw::MeshRenderer& renderer = child->addComponent<fw::MeshRenderer>();
        // The mesh is moved out of the local variable, which is not read again; each of the three
        // appears once in `parts`.
        renderer.meshData = std::make_shared<const fw::Mesh>(std::move(*part.mesh));
        renderer.material.setColor("_Color", part.color);
        look->addChild(std::move(child));
    }
    gameObject().addChild(std::move(look));
}
