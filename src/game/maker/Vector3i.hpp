#pragma once
// A grid position of the maker's map: tile x and z, and a height y the map keeps at 0.

#include <string>

class Vector3i {
public:
    int x = 0, y = 0, z = 0;

    Vector3i() = default;
    Vector3i(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}
    Vector3i(const Vector3i&) = default;
    Vector3i& operator=(const Vector3i&) = default;

    // "x,y,z"
    std::string ToString() const {
        return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
    }
    friend bool operator==(const Vector3i&, const Vector3i&) = default;
};
