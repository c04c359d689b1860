#pragma once
// How a field value is read from a scene file. Specialise `FieldCodec<T>` (a static
// `read(const Json&, LoadContext&, T&)`) for a type of your own to make fields of that type settable
// from files; errors are thrown with `value.fail("expected ...")`.
//
//   bool, int, float, double, std::string   true, 3, 1.5, "text"
//   enums                                   their number
//   Vec2, Vec3, Vec4, Quat                  [x, y], [x, y, z], [x, y, z, w]; a Quat as Euler degrees [x, y,
//   z] Color                                   [r, g, b] or [r, g, b, a] (0..1), or "#rrggbb" / "#rrggbbaa"
//   std::vector<T>                          [ ... ]
//   Ref<GameObject>, Ref<T> (a component)   {"ref": "Path/To/Object"} or null

#include "engine/core/GameObject.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/scene/LoadContext.hpp"

#include <string>
#include <type_traits>
#include <vector>

namespace fw {

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void read(const Json& v, LoadContext&, bool& out) { out = v.asBool(); }
};
template <>
struct FieldCodec<int> {
    static void read(const Json& v, LoadContext&, int& out) { out = v.asInt(); }
};
template <>
struct FieldCodec<float> {
    static void read(const Json& v, LoadContext&, float& out) { out = v.asFloat(); }
};
template <>
struct FieldCodec<double> {
    static void read(const Json& v, LoadContext&, double& out) { out = v.asNumber(); }
};
template <>
struct FieldCodec<std::string> {
    static void read(const Json& v, LoadContext&, std::string& out) { out = v.asString(); }
};
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& v, LoadContext&, E& out) { out = static_cast<E>(v.asInt()); }
};

// Reads `count` numbers of an array into `out`.
void readFloats(const Json& v, float* out, int count, const char* expected);

template <>
struct FieldCodec<Vec2> {
    static void read(const Json& v, LoadContext&, Vec2& out) {
        float f[2];
        readFloats(v, f, 2, "[x, y]");
        out = Vec2(f[0], f[1]);
    }
};
template <>
struct FieldCodec<Vec3> {
    static void read(const Json& v, LoadContext&, Vec3& out) {
        float f[3];
        readFloats(v, f, 3, "[x, y, z]");
        out = Vec3(f[0], f[1], f[2]);
    }
};
template <>
struct FieldCodec<Vec4> {
    static void read(const Json& v, LoadContext&, Vec4& out) {
        float f[4];
        readFloats(v, f, 4, "[x, y, z, w]");
        out = Vec4(f[0], f[1], f[2], f[3]);
    }
};
template <>
struct FieldCodec<Quat> {
    static void read(const Json& v, LoadContext&, Quat& out);
};
template <>
struct FieldCodec<Color> {
    static void read(const Json& v, LoadContext&, Color& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& v, LoadContext& context, std::vector<T>& out) {
        out.clear();
        out.reserve(v.asArray().size());
        for (const Json& item : v.asArray()) {
            out.emplace_back();
            FieldCodec<T>::read(item, context, out.back());
        }
    }
};

// The path of {"ref": "..."}, or nullptr for null.
const std::string* referencePath(const Json& v);

template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const Json& v, LoadContext& context, Ref<T>& out) {
        out.reset();
        const std::string* path = referencePath(v);
        if (!path) return;
        context.deferReference(v, *path, [&out](GameObject& target) -> std::string {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = Ref<GameObject>(&target);
                return "";
            } else {
                T* component = target.getComponent<T>();
                if (!component) return "object '" + target.path() + "' has no component of the field's type";
                out = Ref<T>(component);
                return "";
            }
        });
    }
};

}  // namespace fw
