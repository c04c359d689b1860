/*
 * Turns scene and template files into trees of game objects. The constructor reads the build list;
 * buildScene and buildTemplate parse a document and pass its nodes to buildObject, which calls
 * itself for templates and children and uses the registry to create components and set their
 * fields. One LoadContext goes through the whole build, counting objects, holding the names for
 * error messages and queueing references, which are resolved once the objects they may point to
 * exist.
 */
#include "engine/scene/SceneFiles.hpp"

#include "engine/core/Engine.hpp"
#include "engine/scene/ComponentRegistry.hpp"
#include "engine/scene/LoadContext.hpp"

#include <algorithm>

namespace fw {

namespace {

// Counts templates within templates, not children: a chain of 16 nested prefab keys builds and a
// 17th fails, which also ends a template that contains itself.
constexpr int kMaxTemplateDepth = 16;
// Far more than any level holds (a few thousand), far less than would fill the memory.
constexpr std::size_t kMaxObjects = 200000;
// Has to match the branches of applyObjectKey: a key added here alone would be accepted and then
// silently ignored.
constexpr std::string_view kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale"};

bool isObjectKey(std::string_view key) {
    return std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys);
}

// Adds "object '...', field '...': " to an error thrown while reading a field.
[[noreturn]] void rethrowInField(const JsonError& e, const LoadContext& context) {
    // Keeps the position of the first error, so the message still points at the bad value in the
    // file.
    throw JsonError(e.path(), e.line(), e.column(),
                    "object '" + context.objectPath + "', field '" + context.fieldName + "': " + e.text());
}

// The codec's signature asks for a context, but reading a Vec3 does not use it, so an empty one
// will do.
Vec3 readVec3(const Json& v) {
    LoadContext unused;
    Vec3 out;
    FieldCodec<Vec3>::read(v, unused, out);
    return out;
}

}  // namespace

SceneFiles::SceneFiles(std::filesystem::path assetDir, const ComponentRegistry& registry)
    : assetDir_(std::move(assetDir)), registry_(registry) {
    const Json list = Json::parseFile((assetDir_ / "build.json").string());
    for (const Json& scene : list.at("scenes").asArray()) {
        // A scene name is a file name in scenes/: nothing that climbs out of it or names a folder.
        const std::string& name = scene.asString();
        if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
            name.find('\0') != std::string::npos)
            scene.fail("scene '" + name + "' is no plain name");
        // A scene's index is its place in this list, so each name may stand here just once.
        if (std::find(buildList_.begin(), buildList_.end(), scene.asString()) != buildList_.end())
            scene.fail("scene '" + scene.asString() + "' is listed twice");
        buildList_.push_back(scene.asString());
    }
}

// A hand-written scene wins over a compiled one of the same name. If neither exists the source
// path is returned, so that the failed read concerns the place where the file was expected.
std::filesystem::path SceneFiles::scenePath(std::string_view name) const {
    const std::filesystem::path written = assetDir_ / "scenes" / (std::string(name) + ".scene");
    if (std::filesystem::exists(written)) return written;
    // Levels written as level files are compiled by the build into the generated asset folder.
    const std::filesystem::path compiled =
        std::filesystem::path(FERROWICK_GENERATED_DIR) / "scenes" / (std::string(name) + ".scene");
    return std::filesystem::exists(compiled) ? compiled : written;
}

std::filesystem::path SceneFiles::templatePath(std::string_view path) const {
    return assetDir_ / "prefabs" / (std::string(path) + ".prefab");
}

std::unique_ptr<Scene> SceneFiles::buildScene(Engine& engine, std::string_view name) {
    const auto index = std::find(buildList_.begin(), buildList_.end(), name);
    if (index == buildList_.end())
        throw std::runtime_error("no scene '" + std::string(name) + "' in the build list");
    // Names come from the build list only, so a scene name never reaches outside the scenes folder.
    const Json document = Json::parseFile(scenePath(name).string());
    auto scene = std::make_unique<Scene>(std::string(name), static_cast<int>(index - buildList_.begin()));
    LoadContext context;
    // Unknown keys are refused before any object is built, so a misspelt key is reported instead
    // of being ignored.
    for (const auto& [key, value] : document.asObject())
        if (key != "objects") value.fail("unknown key '" + key + "' (a scene has only \"objects\")");
    for (const Json& node : document.at("objects").asArray())
        scene->addRoot(buildObject(engine, node, context, "", 0));
    // All roots exist by now, so an object in the first root can refer to one in the last.
    context.resolve(0, nullptr, scene.get());
    return scene;
}

std::unique_ptr<GameObject> SceneFiles::buildTemplate(Engine& engine, std::string_view path) {
    // No file node asked for this template, so a bad or missing path throws a plain runtime_error
    // instead of an error with a position in a file.
    const Json& document = templateDocument(path, nullptr);
    LoadContext context;
    std::unique_ptr<GameObject> object = buildObject(engine, document, context, "", 0);
    context.resolve(0, object.get(), nullptr);
    return object;
}

const Json& SceneFiles::templateDocument(std::string_view path, const Json* usedAt) {
    // Only paths that passed the checks below are ever stored, so a hit needs no second check.
    if (auto it = templates_.find(path); it != templates_.end()) return *it->second;
    // A resource path is a relative path of plain names: nothing in it may climb out of prefabs/.
    const std::filesystem::path relative(path);
    bool safe = !path.empty() && relative.is_relative();
    for (const auto& part : relative) safe = safe && part != ".." && part != ".";
    if (!safe) {
        const std::string text = "bad template path '" + std::string(path) + "'";
        if (usedAt) usedAt->fail(text);
        throw std::runtime_error(text);
    }
    const std::filesystem::path file = templatePath(path);
    if (!std::filesystem::exists(file)) {
        const std::string text = "no template '" + std::string(path) + "' (" + file.string() + ")";
        if (usedAt) usedAt->fail(text);
        throw std::runtime_error(text);
    }
    auto document = std::make_unique<Json>(Json::parseFile(file.string()));
    // Taken before the move, which leaves document null. The parsed Json itself stays where it is
    // on the heap, so the reference holds for as long as the cache entry does.
    const Json& parsed = *document;
    templates_.emplace(std::string(path), std::move(document));
    return parsed;
}

std::unique_ptr<GameObject> SceneFiles::buildObject(Engine& engine, const Json& node, LoadContext& context,
                                                    const std::string& parentPath, int depth) {
    if (!node.isObject()) node.fail("expected an object");
    // The count is shared by all nested calls. A template instance counts once for its own node
    // and again for the template's root, so a template of a root and two children adds 4.
    if (++context.objectsBuilt > kMaxObjects)
        node.fail("more than " + std::to_string(kMaxObjects) +
                  " objects in one scene or template (templates within templates multiply)");
    std::unique_ptr<GameObject> object;
    const Json* prefab = node.find("prefab");
    if (prefab) {
        if (depth >= kMaxTemplateDepth)
            prefab->fail("templates nest too deep (does '" + prefab->asString() + "' contain itself?)");
        const Json& document = templateDocument(prefab->asString(), prefab);
        // References queued before the mark belong to the surrounding file. Resolving from the
        // mark on, against this copy's root, ties the template's own references to this copy and
        // not to another instance. With two queued before and three from the template, resolving
        // starts at index 2.
        const std::size_t mark = context.pending();
        object = buildObject(engine, document, context, parentPath, depth + 1);
        context.resolve(mark, object.get(), nullptr);
    } else {
        object = std::make_unique<GameObject>(engine, node.at("name").asString());
    }

    // Runs after the template is built, so the instance's own name, position and other object keys
    // replace those of the template. It also has to come before the path is put together below,
    // which uses the final name.
    for (const auto& [key, value] : node.asObject()) {
        if (isObjectKey(key))
            applyObjectKey(*object, key, value);
        else if (key != "prefab" && key != "components" && key != "children" && key != "overrides")
            value.fail("unknown key '" + key + "' in object '" + object->name() + "'");
    }
    const std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
    // Building children overwrites this and does not restore it, so components, which need it for
    // their error messages, are read first; applyOverrides sets its own.
    context.objectPath = path;
    if (const Json* components = node.find("components")) addComponents(*object, *components, context);
    // Children keep the same depth, since only a step into a template counts towards the nesting
    // limit.
    if (const Json* children = node.find("children"))
        for (const Json& child : children->asArray())
            object->addChild(buildObject(engine, child, context, path, depth));
    // Comes last, so overrides can also reach components and children that this instance adds.
    // References in them are queued after the template's own were resolved, and so are looked up
    // from the surrounding scene or template.
    if (const Json* overrides = node.find("overrides")) {
        if (!prefab) overrides->fail("\"overrides\" belongs to a template instance (one with \"prefab\")");
        applyOverrides(*object, *overrides, context);
    }
    return object;
}

// Position, rotation and scale are relative to the parent. A scale may be a single number: 2
// stands for 2 on each of the three axes.
void SceneFiles::applyObjectKey(GameObject& object, const std::string& key, const Json& value) {
    if (key == "name")
        object.setName(value.asString());
    else if (key == "tag")
        object.setTag(value.asString());
    else if (key == "active")
        object.setActive(value.asBool());
    else if (key == "position")
        object.setLocalPosition(readVec3(value));
    else if (key == "rotation")
        object.setLocalEulerAngles(readVec3(value));
    else if (key == "scale")
        object.setLocalScale(value.isNumber() ? Vec3(value.asFloat()) : readVec3(value));
}

void SceneFiles::addComponents(GameObject& object, const Json& list, LoadContext& context) {
    for (const Json& entry : list.asArray()) {
        const Json& typeName = entry.at("type");
        const ComponentType* type = registry_.find(typeName.asString());
        if (!type) typeName.fail("unknown component type '" + typeName.asString() + "'");
        // Abstract types are registered without a factory; they serve for sharing fields and for
        // matching overrides.
        if (!type->create)
            typeName.fail("component type '" + type->name + "' is a base type and cannot be created");
        // The component is attached before its fields are read. A queued reference keeps the
        // address of the field it will set, so the component has to stay alive until the context
        // is resolved.
        Component& component = object.addComponent(type->create());
        // "type" chose the component and is no field of it, so it is skipped instead of being
        // refused as unknown.
        setFields(component, type->name, entry, context, {"type"});
    }
}

void SceneFiles::setFields(Component& component, const std::string& typeName, const Json& fields,
                           LoadContext& context, std::initializer_list<std::string_view> skip) {
    const ComponentType* type = registry_.find(typeName);
    for (const auto& [name, value] : fields.asObject()) {
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        context.fieldName = typeName + "." + name;
        try {
            // Works for every component without being registered, and is tested first, so a
            // registered field of that name would never be reached.
            if (name == "enabled") {
                component.setEnabled(value.asBool());
                continue;
            }
            const ComponentField* field = type ? type->field(name) : nullptr;
            if (!field) value.fail("component '" + typeName + "' has no field '" + name + "'");
            field->read(component, value, context);
        } catch (const JsonError& e) {
            // A text that already begins with an object's name has been through this step, so it
            // is passed on unchanged instead of getting a second prefix.
            if (e.text().rfind("object '", 0) == 0) throw;
            rethrowInField(e, context);
        }
    }
}

void SceneFiles::applyOverrides(GameObject& instance, const Json& overrides, LoadContext& context) {
    for (const auto& [path, changes] : overrides.asObject()) {
        // An empty path or "." means the instance itself; other paths are looked up below it.
        GameObject* target = path.empty() || path == "." ? &instance : instance.findChild(path);
        if (!target) changes.fail("template '" + instance.name() + "' has no child '" + path + "'");
        context.objectPath = target->path();
        for (const auto& [key, value] : changes.asObject()) {
            if (isObjectKey(key)) {
                applyObjectKey(*target, key, value);
                continue;
            }
            const ComponentType* type = registry_.find(key);
            if (!type) value.fail("'" + key + "' is neither an object key nor a component type");
            Component* component = nullptr;
            // The component of exactly that type, else the first one derived from it.
            for (const auto& c : target->components()) {
                const Component& candidate = *c;
                const ComponentType* exact = registry_.findByTypeId(typeid(candidate).name());
                // A derived component is only a stand-by: the first one is remembered, and a later
                // component of exactly the named type replaces it and ends the search. If the list
                // holds a derived one and then an exact one, the exact one is changed.
                if ((exact && exact->name == key) || (!component && type->isInstance(candidate)))
                    component = c.get();
                if (exact && exact->name == key) break;
            }
            if (!component) value.fail("object '" + target->path() + "' has no component '" + key + "'");
            // Fields are looked up under the type named by the key, so on a derived component only
            // the fields registered for that named type can be set here.
            setFields(*component, key, value, context, {});
        }
    }
}

}  // namespace fw
