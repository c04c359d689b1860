/*
 * Builds a train vehicle's body from simple solids when the object wakes, choosing the shapes by
 * family and era. build lays out the parts and sorts them into a painted mesh, a dark mesh with
 * its own vertex colours, and a list of places for shape marks. awake then puts the painted mesh
 * on the vehicle's own renderer, the dark one on a child, and the marks on last. Meshes and marks
 * are laid out in the same frame, so both must go through the kToModel turn to stay together.
 */
#include "game/track/TrainLook.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/look/EraStyle.hpp"
#include "game/look/ModelKit.hpp"
#include "game/look/ShapeMark.hpp"
#include "game/track/TrainMovement.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Shapes are laid out with +y up and +z forward, then turned into the model frame (-y forward,
// +z up), which is a quarter turn about x.
const fw::Mat4 kToModel = glm::mat4_cast(fw::quatFromEuler({90, 0, 0}));

// Applied from right to left: scale, own turn, move, then the turn into the model frame. `size` is
// therefore measured along the shape's own axes before `degrees` turns it: a cylinder of {1.4,
// 3.2, 1.4} turned by alongZ has its 3.2 running along the vehicle.
fw::Mat4 placed(fw::Vec3 centre, fw::Vec3 size, fw::Vec3 degrees = {0, 0, 0}) {
    return kToModel * glm::translate(fw::Mat4(1), centre) * glm::mat4_cast(fw::quatFromEuler(degrees)) *
           glm::scale(fw::Mat4(1), size);
}

struct Shapes {
    fw::Mesh paint;  // in the vehicle's own colour (the material's), vertex colours white
    ModelKit dark;   // frame, roofs, trim: painted from the era's palette
    std::vector<std::pair<fw::Vec3, fw::Vec3>> marks;  // centre and turn of each shape mark
};

// Where the marks go: on the roof (seen from the level camera above) and on both sides.
void marksAt(Shapes& s, float roofY, float sideX, float sideY, float z) {
    // The 0.02 lifts each mark off its surface, so the two don't flicker in the same plane. The
    // turns swing +z to up, +x and -x in the layout frame.
    s.marks.push_back({{0, roofY + 0.02f, z}, {-90, 0, 0}});
    s.marks.push_back({{sideX + 0.02f, sideY, z}, {0, 90, 0}});
    s.marks.push_back({{-sideX - 0.02f, sideY, z}, {0, -90, 0}});
}

Shapes build(const std::string& family, Era era) {
    const Palette& p = EraStyle::palette(era);
    const fw::Mesh box = fw::Mesh::box();
    const fw::Mesh cylinder = fw::Mesh::cylinder();
    const fw::Mesh sphere = fw::Mesh::sphere();
    const fw::Vec3 alongZ(90, 0, 0);
    const fw::Color dark = p.dark, trim = p.accent, metal = p.metal;
    const fw::Mat4 toModel = kToModel;
    Shapes s;
    const auto darkBox = [&](fw::Vec3 c, fw::Vec3 size, fw::Color col, fw::Vec3 deg = {0, 0, 0}) {
        // ModelKit::placement works in the layout frame, so dark parts need the same turn that
        // `placed` gives the painted ones.
        s.dark.add(box, toModel * ModelKit::placement(c, size, deg), col);
    };
    const auto darkCylinder = [&](fw::Vec3 c, fw::Vec3 size, fw::Color col, fw::Vec3 deg = {0, 0, 0}) {
        s.dark.add(cylinder, toModel * ModelKit::placement(c, size, deg), col);
    };
    if (family == "wagon") {
        // The underframe's top is at 0.85 + 0.15 = 1.0, and the body in each era's case starts
        // there, for example 1.65 - 1.3 / 2 for the coal wagon. Move them together or a gap opens.
        darkBox({0, 0.85f, 0}, {1.7f, 0.3f, 4.4f}, dark);
        darkBox({0, 0.85f, 2.3f}, {1.9f, 0.4f, 0.2f}, dark);
        darkBox({0, 0.85f, -2.3f}, {1.9f, 0.4f, 0.2f}, dark);
        // There is no default: a new Era value without a case here would leave a wagon with only
        // its dark underframe, no paint and no marks.
        switch (era) {
            case Era::Industrial:  // an open coal wagon, heaped
                s.paint.append(box, placed({0, 1.65f, 0}, {1.8f, 1.3f, 4.2f}));
                darkBox({0, 2.25f, 0}, {1.55f, 0.3f, 3.9f}, {0.12f, 0.12f, 0.13f, 1});
                s.dark.add(sphere,
                           toModel * ModelKit::placement({0, 2.35f, 0}, {1.5f, 0.6f, 3.6f}, {0, 0, 0}),
                           {0.14f, 0.14f, 0.15f, 1});
                for (float z : {-1.4f, 0.0f, 1.4f}) darkBox({0, 1.65f, z}, {1.86f, 1.34f, 0.12f}, metal);
                marksAt(s, 2.35f, 0.93f, 1.65f, 0.7f);
                break;
            case Era::FarWest:  // a plank box car with a pitched roof
                s.paint.append(box, placed({0, 1.9f, 0}, {1.8f, 1.8f, 4.2f}));
                // Trim is made slightly larger than the body it wraps, here 1.84 against 1.8, so
                // it stands 0.02 proud on each side instead of sharing the body's faces.
                for (float y : {1.35f, 1.9f, 2.45f}) darkBox({0, y, 0}, {1.84f, 0.06f, 4.24f}, p.wood);
                // The quarter turn about y lays the 4.4 along the car. The roof spans 3.05 - 0.25
                // = 2.8, the top of the box, to 3.3, the height passed to marksAt.
                s.dark.add(ModelKit().wedge({0, 0, 0}, {1, 1, 1}, {1, 1, 1}).mesh,
                           toModel * ModelKit::placement({0, 3.05f, 0}, {4.4f, 0.5f, 2.1f}, {0, 90, 0}),
                           p.roof);
                darkBox({0, 1.9f, 0}, {1.86f, 1.2f, 1.0f}, p.wood);
                marksAt(s, 3.3f, 0.93f, 1.9f, 1.3f);
                break;
            case Era::Modern:  // a container on a flat car
                s.paint.append(box, placed({0, 1.95f, 0}, {1.8f, 1.9f, 4.2f}));
                for (int i = -5; i <= 5; ++i)
                    darkBox({0, 1.95f, 0.38f * i}, {1.84f, 1.8f, 0.05f}, ModelKit::shade(p.wallTrim, -0.2f));
                darkBox({0, 2.93f, 0}, {1.82f, 0.06f, 4.22f}, ModelKit::shade(p.wallTrim, 0.3f));
                marksAt(s, 2.96f, 0.95f, 1.95f, 0);
                break;
            case Era::Future:  // a rounded pod with a glass band
                s.paint.append(box, placed({0, 1.75f, 0}, {1.8f, 1.5f, 4.0f}));
                // After alongZ the 4.0 is the length and the 0.9 the height. The centre sits on
                // the box's top at 2.5, so only the upper half shows, up to 2.95.
                s.paint.append(cylinder, placed({0, 2.5f, 0}, {1.8f, 4.0f, 0.9f}, alongZ));
                darkBox({0, 2.05f, 0}, {1.84f, 0.35f, 3.6f}, p.glass);
                darkBox({0, 1.1f, 0}, {1.84f, 0.08f, 4.04f}, p.light);
                marksAt(s, 2.95f, 0.92f, 1.5f, 0);
                break;
        }
    } else if (family == "diesel") {
        darkBox({0, 0.85f, 0}, {1.8f, 0.3f, 5.2f}, dark);
        s.paint.append(box, placed({0, 1.7f, 0.6f}, {1.4f, 1.4f, 3.6f}));
        s.paint.append(box, placed({0, 2.0f, -1.75f}, {1.8f, 2.0f, 1.3f}));
        darkBox({0, 3.05f, -1.75f}, {1.9f, 0.12f, 1.4f}, dark);
        darkBox({0, 2.45f, 1.4f}, {0.5f, 0.1f, 0.5f}, dark);
        darkBox({0, 2.35f, -1.75f}, {1.84f, 0.5f, 1.0f}, p.glass);
        darkBox({0, 1.2f, 0.6f}, {1.44f, 0.18f, 3.64f}, ModelKit::shade(trim, 0.2f));
        for (float z : {0.0f, 0.8f, 1.6f}) darkBox({0, 1.8f, z}, {1.44f, 0.6f, 0.08f}, dark);
        darkBox({0, 0.85f, 2.7f}, {1.9f, 0.4f, 0.2f}, dark);
        darkBox({0, 0.85f, -2.7f}, {1.9f, 0.4f, 0.2f}, dark);
        // The marks go on the cab: 3.11 is the top of its roof plate (3.05 + 0.06) and 0.92 half
        // the width of its glass.
        marksAt(s, 3.11f, 0.92f, 1.6f, -1.75f);
    } else if (family == "highspeed" || family == "future") {
        const bool future = family == "future";
        darkBox({0, 0.8f, 0}, {1.7f, 0.3f, 5.4f}, dark);
        s.paint.append(box, placed({0, 1.75f, -0.5f}, {1.9f, 1.7f, 4.4f}));
        // The nose: a long half-egg; the future unit's is sharper and carries a fin.
        s.paint.append(sphere, placed({0, 1.6f, 1.7f}, {1.9f, 1.5f, future ? 3.4f : 2.6f}));
        darkBox({0, 2.35f, 2.0f}, {1.5f, 0.35f, 0.9f}, p.glass, {-20, 0, 0});
        darkBox({0, 2.05f, -0.5f}, {1.94f, 0.3f, 4.0f}, p.glass);
        darkBox({0, 1.15f, -0.5f}, {1.94f, 0.12f, 4.42f},
                future ? p.light : fw::Color{0.96f, 0.96f, 0.96f, 1});
        if (future) s.paint.append(box, placed({0, 2.9f, -1.6f}, {0.12f, 0.6f, 1.6f}));
        marksAt(s, 2.6f, 0.97f, 1.55f, -1.2f);
    } else {  // steam
        // Any family name not matched above lands here, so an unknown one gives a steam engine.
        darkBox({0, 0.85f, 0}, {1.7f, 0.3f, 5.0f}, dark);
        darkBox({0, 2.98f, -1.55f}, {2.0f, 0.16f, 1.8f}, dark);
        if (era == Era::FarWest) {
            // A balloon stack, a big lamp and a cow catcher.
            darkCylinder({0, 2.55f, 1.85f}, {0.35f, 0.7f, 0.35f}, dark);
            s.dark.add(fw::Mesh::cylinder(12),
                       toModel * ModelKit::placement({0, 3.1f, 1.85f}, {0.8f, 0.45f, 0.8f}, {0, 0, 0}), dark);
            darkBox({0, 2.55f, 2.3f}, {0.4f, 0.4f, 0.4f}, trim);
            darkBox({0, 0.7f, 2.75f}, {1.6f, 0.5f, 0.5f}, p.wood, {-35, 0, 0});
        } else {
            darkCylinder({0, 2.75f, 1.85f}, {0.45f, 0.9f, 0.45f}, dark);
            darkCylinder({0, 3.22f, 1.85f}, {0.6f, 0.12f, 0.6f}, trim);
            darkBox({0, 0.85f, 2.6f}, {1.9f, 0.4f, 0.2f}, dark);
        }
        // The boiler runs from -0.85 to 2.35: its rear end sits just inside the cab, whose front
        // is at -0.8, and the dark disc below covers its front end.
        s.paint.append(cylinder, placed({0, 1.7f, 0.75f}, {1.4f, 3.2f, 1.4f}, alongZ));
        s.paint.append(box, placed({0, 1.95f, -1.55f}, {1.8f, 1.9f, 1.5f}));
        darkBox({0, 2.35f, -1.55f}, {1.84f, 0.55f, 0.9f}, p.glass);
        for (float z : {-0.3f, 0.7f, 1.7f}) darkCylinder({0, 1.7f, z}, {1.46f, 0.1f, 1.46f}, trim, alongZ);
        darkCylinder({0, 1.7f, 2.36f}, {1.2f, 0.06f, 1.2f}, dark, alongZ);
        s.dark.add(sphere, toModel * ModelKit::placement({0, 2.4f, 0.4f}, {0.6f, 0.6f, 0.6f}, {0, 0, 0}),
                   trim);
        darkBox({0, 0.85f, -2.6f}, {1.9f, 0.4f, 0.2f}, dark);
        marksAt(s, 3.08f, 0.92f, 1.75f, -1.55f);
    }
    return s;
}

}  // namespace

fw::Color TrainLook::colorPaint(int color) {
    return ModelKit::trainColor(color);
}

void TrainLook::awake() {
    Shapes shapes = build(family, EraStyle::ofScene(engine()));
    fw::GameObject& self = gameObject();
    fw::MeshRenderer* renderer = self.getComponent<fw::MeshRenderer>();
    if (!renderer) renderer = &self.addComponent<fw::MeshRenderer>();
    // The colour is read once, here; changing the train's colour later does not repaint the body.
    // Without a TrainMovement, index 0 is used.
    const TrainMovement* train = getComponent<TrainMovement>();
    const int colorIndex = train ? train->color : 0;
    fw::Color colour = paint;
    // Zero alpha means no paint was chosen, so the colour index decides.
    if (colour.a == 0) colour = colorPaint(colorIndex);
    // Only the meshes are moved out of `shapes`; its marks are still read below.
    renderer->meshData = std::make_shared<const fw::Mesh>(std::move(shapes.paint));
    renderer->material.setColor("_Color", colour);

    auto dark = std::make_unique<fw::GameObject>(engine(), "body_dark");
    fw::MeshRenderer& darkRenderer = dark->addComponent<fw::MeshRenderer>();
    darkRenderer.meshData = std::make_shared<const fw::Mesh>(std::move(shapes.dark.mesh));
    self.addChild(std::move(dark));
    // Leaves only after both body meshes are in place, so a colour without a shape just goes
    // unmarked.
    if (ModelKit::shapeOf(colorIndex) == Shape::None) return;
    const fw::Quat turn = fw::quatFromEuler({90, 0, 0});
    for (const auto& [centre, degrees] : shapes.marks) {
        // The centre takes the same turn as the vertices, (x, y, z) to (x, -z, y): the diesel's
        // roof mark at (0, 3.13, -1.75) lands at (0, 1.75, 3.13), towards the rear.
        ShapeMark& mark =
            ShapeMark::attach(self, colorIndex, fw::Vec3(kToModel * fw::Vec4(centre, 1)), {0, 0, 0}, 0.9f);
        // The mark's own turn applies first, then the model turn. For a roof mark, -90 and 90
        // about x cancel, leaving it facing +z, the model's up.
        mark.gameObject().setLocalRotation(turn * fw::quatFromEuler(degrees));
    }
}
