// Colour is never the only cue: every train colour has its own shape, and the shape is on the
// locomotive, its wagons, the passengers of its colour, its destinations and a bank of its colour.

#include "LookFixture.hpp"

#include "engine/render/MeshRenderer.hpp"
#include "game/look/ModelKit.hpp"
#include "game/look/ShapeMark.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The outline of the coloured shape of a mark: its vertices painted in the colour, but the centre.
std::vector<fw::Vec2> outline(const fw::Mesh& mesh, fw::Color paint) {
    std::vector<fw::Vec2> points;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const fw::Color c = mesh.colors.at(i);
        if (std::abs(c.r - paint.r) + std::abs(c.g - paint.g) + std::abs(c.b - paint.b) > 1e-4f) continue;
        const fw::Vec2 p(mesh.positions[i].x, mesh.positions[i].y);
        if (glm::length(p) > 1e-4f) points.push_back(p);
    }
    return points;
}

// What the drawn outline is, judged from its corners alone.
std::string shapeOfOutline(const std::vector<fw::Vec2>& points) {
    if (points.size() >= 12) {
        float low = 1e9f, high = 0;
        for (fw::Vec2 p : points) low = std::min(low, glm::length(p)), high = std::max(high, glm::length(p));
        return high - low < 1e-3f * high ? "circle" : "ragged";
    }
    if (points.size() == 3) return "triangle";
    if (points.size() != 4) return "unknown";
    bool square = true, diamond = true;
    for (fw::Vec2 p : points) {
        square = square && std::abs(std::abs(p.x) - std::abs(p.y)) < 1e-4f;
        diamond = diamond && std::min(std::abs(p.x), std::abs(p.y)) < 1e-4f;
    }
    return square ? "square" : diamond ? "diamond" : "unknown";
}

TEST_F(LookTest, EveryColourShowsItsOwnShapeOnItsTrainsPassengersAndDestinations) {
    load("marks");
    const char* expected[] = {"", "circle", "triangle", "square", "diamond"};
    std::set<std::string> shapes;
    for (int c = 1; c <= 4; ++c) {
        const fw::Color paint = ModelKit::trainColor(c);
        for (const std::string name : {"locomotive_", "wagon_", "destination_", "passenger_"}) {
            SCOPED_TRACE(name + std::to_string(c));
            fw::GameObject& piece = object(name + std::to_string(c));
            const std::vector<ShapeMark*> marks = piece.getComponentsInChildren<ShapeMark>();
            ASSERT_FALSE(marks.empty());
            bool seenFromAbove = false;
            for (ShapeMark* mark : marks) {
                EXPECT_EQ(mark->color, c);
                const fw::MeshRenderer* renderer = mark->getComponent<fw::MeshRenderer>();
                ASSERT_TRUE(renderer && renderer->meshData && renderer->visible);
                EXPECT_TRUE(mark->gameObject().activeInHierarchy());
                EXPECT_EQ(shapeOfOutline(outline(*renderer->meshData, paint)), expected[c]);
                const fw::Vec3 facing = mark->gameObject().rotation() * fw::Vec3(0, 0, 1);
                seenFromAbove = seenFromAbove || facing.y > 0.4f;
            }
            // The level camera looks down on the pieces: some mark must face up towards it.
            if (name != "passenger_") {
                EXPECT_TRUE(seenFromAbove);
            }
        }
        // The vehicle's paint is the colour its marks show.
        const fw::MeshRenderer* body =
            object("locomotive_" + std::to_string(c)).getComponent<fw::MeshRenderer>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->material.color("_Color"), paint);
        shapes.insert(expected[c]);
    }
    EXPECT_EQ(shapes.size(), 4u);

    const std::vector<ShapeMark*> bank = object("bank").getComponentsInChildren<ShapeMark>();
    ASSERT_EQ(bank.size(), 1u);
    EXPECT_EQ(bank[0]->shape(), Shape::Square);
    EXPECT_GT((bank[0]->gameObject().rotation() * fw::Vec3(0, 0, 1)).y, 0.4f) << "facing up to the camera";
    EXPECT_TRUE(object("locomotive_none").getComponentsInChildren<ShapeMark>().empty())
        << "a train of no colour has no destination to match";
}

}  // namespace
