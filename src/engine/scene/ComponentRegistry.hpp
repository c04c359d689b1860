#pragma once
// The component types that scene files can name, each with a factory and the fields a designer may
// set. Subsystems register theirs at start-up:
//
//     registry.add<Railway_1x1>("Railway_1x1")
//         .fields<Railway>()                    // the fields registered for a base type
//         .field("frenando", &Railway_1x1::frenando);

#include "engine/core/Component.hpp"
#include "engine/core/Json.hpp"
#include "engine/scene/FieldCodec.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

struct ComponentField {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract base types
    std::function<bool(const Component&)> isInstance;    // of this type or one derived from it
    std::vector<ComponentField> fields;

    const ComponentField* field(std::string_view fieldName) const;
};

class ComponentRegistry;

template <class T>
class ComponentTypeBuilder {
public:
    ComponentTypeBuilder(ComponentRegistry& registry, ComponentType& type)
        : registry_(registry), type_(type) {}

    template <class V, class Owner>
    ComponentTypeBuilder& field(std::string name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>, "the field must belong to the type or a base of it");
        type_.fields.push_back({std::move(name), [member](Component& c, const Json& v, LoadContext& ctx) {
                                    FieldCodec<V>::read(v, ctx, dynamic_cast<Owner&>(c).*member);
                                }});
        return *this;
    }
    // Takes over the fields registered for the base type `Base` (registered earlier).
    template <class Base>
    ComponentTypeBuilder& fields();

private:
    ComponentRegistry& registry_;
    ComponentType& type_;
};

class ComponentRegistry {
public:
    // Registers a type that scene files can create.
    template <class T>
    ComponentTypeBuilder<T> add(std::string name) {
        ComponentType& type = insert(std::move(name));
        if constexpr (!std::is_abstract_v<T>) type.create = [] { return std::make_unique<T>(); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        baseNames_[typeid(T).name()] = type.name;
        return ComponentTypeBuilder<T>(*this, type);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* findByTypeId(const char* typeIdName) const;
    std::vector<std::string> names() const;

private:
    ComponentType& insert(std::string name);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::map<std::string, std::string, std::less<>> baseNames_;  // typeid name -> registered name
};

template <class T>
template <class Base>
ComponentTypeBuilder<T>& ComponentTypeBuilder<T>::fields() {
    static_assert(std::is_base_of_v<Base, T>);
    const ComponentType* base = registry_.findByTypeId(typeid(Base).name());
    if (base)
        for (const ComponentField& f : base->fields) type_.fields.push_back(f);
    return *this;
}

}  // namespace fw
