/*
 * Keeps the component types under their registered names, with a second map leading from C++ type
 * names to those. Loading code looks types up by name, while a live component is traced back
 * through its typeid.
 */
#include "engine/scene/ComponentRegistry.hpp"

#include <stdexcept>

namespace fw {

const ComponentField* ComponentType::field(std::string_view fieldName) const {
    // The last registration wins, so a derived type can replace a base field of the same name.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == fieldName) return &*it;
    return nullptr;
}

ComponentType& ComponentRegistry::insert(std::string name) {
    // A second registration would leave two factories competing for one name in scene files.
    if (types_.count(name)) throw std::logic_error("component type '" + name + "' registered twice");
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    // The builder keeps this reference; it stays valid as the map grows because the type has its
    // own allocation.
    ComponentType& added = *type;
    types_.emplace(std::move(name), std::move(type));
    return added;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

// Goes through the registered name, so a C++ type that was never added gives null.
const ComponentType* ComponentRegistry::findByTypeId(const char* typeIdName) const {
    auto it = baseNames_.find(std::string_view(typeIdName));
    return it == baseNames_.end() ? nullptr : find(it->second);
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : types_) names.push_back(name);
    return names;
}

}  // namespace fw
