#pragma once
// Builds the game's procedural models: boxes, cylinders, cones, spheres and wedges placed in a
// model's own space and painted in one colour each, gathered into one mesh with vertex colours (so
// a whole house, station or signal is drawn at once). Also the train colours and their shape marks:
// every colour index has its own shape, so colour is never the only cue (circle, triangle, square,
// diamond for colours 1 to 4).

#include "engine/core/Math.hpp"
#include "engine/render/Mesh.hpp"

enum class Shape { None, Circle, Triangle, Square, Diamond };

class ModelKit {
public:
    fw::Mesh mesh;

    // Shapes are centred on `centre`, sized `size`, turned by Euler `degrees` (z, x, y).
    ModelKit& box(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees = {0, 0, 0});
    // Upright (along y) unless turned.
    ModelKit& cylinder(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees = {0, 0, 0},
                       int sides = 12);
    ModelKit& cone(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees = {0, 0, 0},
                   int sides = 10);
    ModelKit& sphere(fw::Vec3 centre, fw::Vec3 size, fw::Color color);
    // A roof ridge along x: a triangular prism `size` wide (x), deep (z) and high (y).
    ModelKit& wedge(fw::Vec3 centre, fw::Vec3 size, fw::Color color, fw::Vec3 degrees = {0, 0, 0});
    // A shape mark on a round white plate with a dark rim, facing +z, `diameter` across.
    ModelKit& mark(Shape shape, fw::Color color, fw::Vec3 centre, float diameter,
                   fw::Vec3 degrees = {0, 0, 0});
    // The faces a wheel or a rod shows and no hidden ones. An open cylinder about y (radius 0.5,
    // height 1, centred on the origin) whose wall faces out, or in (the inside of a rim), with or
    // without its top cap (y = +0.5); placed by `at`.
    ModelKit& tube(const fw::Mat4& at, fw::Color color, int sides, bool inward = false, bool top = false);
    // A flat ring about y at y = 0 facing +y, outer radius 0.5, inner radius `inner` (0 gives a disc).
    ModelKit& ring(const fw::Mat4& at, fw::Color color, int sides, float inner = 0);
    // Appends `other` placed by `transform`.
    ModelKit& add(const fw::Mesh& other, const fw::Mat4& transform, fw::Color color = fw::Color{});

    // The mesh reflected across x = 0 (one side of a vehicle made from the other), still wound and
    // lit from outside.
    static void mirrorX(fw::Mesh& mesh);
    static fw::Mat4 placement(fw::Vec3 centre, fw::Vec3 size, fw::Vec3 degrees);
    // A flat mesh of `shape`, in x and y, one unit across, facing +z.
    static fw::Mesh shapeMesh(Shape shape);

    // --- the train colours ---
    // Paint of colour index 0 (none) to 4: red, blue, yellow, green, chosen apart in lightness as
    // well as hue so that they stay apart for the common colour-vision deficiencies.
    static fw::Color trainColor(int color);
    static Shape shapeOf(int color);
    static const char* shapeName(Shape shape);
    // A colour made lighter (amount > 0, towards white) or darker (amount < 0, towards black).
    static fw::Color shade(fw::Color c, float amount);
};
