/*
 * Builds object trees from parsed JSON and frees them again when something in the document is
 * wrong. ReadFile yields the document; BuildScene and BuildTemplate then walk it through
 * BuildObject, which leaves the keys of a node to the settings, transform and component readers
 * and is called again for children. One FieldReadContext travels down the whole walk with the JSON
 * path, the error and the references still to be bound, so callers learn of a failure deep in the
 * tree from ctx.Error. ResolveRefs has to come last, once the objects exist. Clean-up is left to
 * the two Build entry points, which free from the roots.
 */
#include "platform/core/ContentLoader.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateStore.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

namespace {
using json = nlohmann::json;

bool AllowedKey(const std::string& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// The object at a path from the top of the file ("Ship/Gun"): first part a root's name.
GameObject* FindByPath(const std::vector<GameObject*>& roots, const std::string& path) {
    // Without a slash, substr(0, npos) gives the whole path. "Ship/Gun/Tip" splits into the root
    // name "Ship" and the rest "Gun/Tip", which is looked up from that root's transform.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->Name() != first) continue;
        if (slash == std::string::npos) return root;
        // A root that lacks the rest of the path doesn't end the search: a later root of the same
        // name may still have it.
        if (Transform* t = root->GetTransform().Find(std::string_view(path).substr(slash + 1))) return t->GetGameObject();
    }
    return nullptr;
}
}  // namespace

ContentLoader::Parsed ContentLoader::ReadFile(const std::string& filePath, const std::string& displayName) {
    Parsed out;
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        out.Error = displayName + ": no such file";
        return out;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The parse exception is turned into text here, so a caller needs to check just Ok(). An empty
    // file ends up here as well, since it holds no JSON value.
    try {
        out.Document = json::parse(text.str());
    } catch (const json::parse_error& e) {
        out.Error = displayName + ": malformed JSON: " + e.what();
    }
    return out;
}

FieldReadContext ContentLoader::MakeContext() {
    FieldReadContext ctx;
    // The lambda captures this, so a context must not outlive its loader; both Build methods keep
    // theirs on the stack. A field that names a template gets the pointer the store returns, not a
    // copy made for it.
    ctx.ResolveTemplate = [this](const std::string& path, std::string& error) -> const GameObject* {
        return engine_.Templates().Load(path, error);
    };
    return ctx;
}

void ContentLoader::Discard(Scene& holder, const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) holder.DeleteSubtree(root);
}

bool ContentLoader::BuildScene(const json& document, const std::string& displayName, Scene& holder,
                               std::vector<GameObject*>& roots, std::string& error) {
    FieldReadContext ctx = MakeContext();
    roots.clear();
    // The lambda gives every failure one exit, so the clean-up below is written once. An empty
    // JSON object passes and yields no roots.
    bool ok = [&] {
        if (!document.is_object()) return ctx.Expected("object with \"objects\"", document);
        for (auto& [key, value] : document.items()) {
            FieldReadContext::Scope scope(ctx, key);
            if (key != "objects") return ctx.Fail("unknown key");
            if (!value.is_array()) return ctx.Expected("array of objects", value);
            for (size_t i = 0; i < value.size(); ++i) {
                FieldReadContext::Scope item(ctx, std::to_string(i));
                GameObject* root = BuildObject(value[i], holder, nullptr, ctx);
                // Stored before the error is checked: BuildObject can return a root whose settings
                // failed, and Discard frees just what is in roots.
                if (root) roots.push_back(root);
                if (!ctx.Error.empty()) return false;
            }
        }
        return ResolveRefs(roots, ctx);
    }();
    if (ok) return true;
    error = displayName + ": " + ctx.Error;
    Discard(holder, roots);
    roots.clear();
    return false;
}

GameObject* ContentLoader::BuildTemplate(const json& document, const std::string& displayName, Scene& holder,
                                         std::string& error) {
    FieldReadContext ctx = MakeContext();
    GameObject* root = BuildObject(document, holder, nullptr, ctx);
    if (ctx.Error.empty() && root) {
        std::vector<GameObject*> roots{root};
        // References are looked up from this single root, so a path inside a template starts with
        // the root's own name, as in "Ship/Gun".
        if (ResolveRefs(roots, ctx)) return root;
    }
    if (ctx.Error.empty()) ctx.Fail("expected an object");
    error = displayName + ": " + ctx.Error;
    if (root) holder.DeleteSubtree(root);
    return nullptr;
}

// Makes the object from a template or a name, then applies the node's settings. Null means that no
// object was made; a non-null result may still be half-built, so callers must check ctx.Error as
// well.
GameObject* ContentLoader::BuildObject(const json& node, Scene& holder, GameObject* parent, FieldReadContext& ctx) {
    if (!node.is_object()) {
        ctx.Expected("object", node);
        return nullptr;
    }
    GameObject* object = nullptr;
    auto templateIt = node.find("template");
    if (templateIt != node.end()) {
        FieldReadContext::Scope scope(ctx, "template");
        if (!templateIt->is_string()) {
            ctx.Expected("template path", *templateIt);
            return nullptr;
        }
        std::string error;
        const GameObject* original = engine_.Templates().Load(templateIt->get<std::string>(), error);
        if (!original) {
            ctx.Fail(error);
            return nullptr;
        }
        // The settings below change this copy in holder, so the stored template stays as it was
        // loaded for its next user.
        object = ObjectCopier::CopyTree(*original, holder);
    } else {
        // The name is required here, but optional beside "template", where ReadObjectSettings
        // applies it as an override.
        auto nameIt = node.find("name");
        if (nameIt == node.end()) {
            ctx.Fail("missing \"name\"");
            return nullptr;
        }
        if (!nameIt->is_string()) {
            FieldReadContext::Scope scope(ctx, "name");
            ctx.Expected("string", *nameIt);
            return nullptr;
        }
        object = holder.CreateObject(nameIt->get<std::string>());
    }
    // Parented before its settings are read, so that if they fail the child is freed along with
    // its root.
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    ReadObjectSettings(node, holder, *object, ctx);
    return object;
}

bool ContentLoader::ReadObjectSettings(const json& node, Scene& holder, GameObject& object, FieldReadContext& ctx) {
    // items() goes through the keys in sorted order, not file order, so components and children
    // are built before layer, name and transform are applied.
    for (auto& [key, value] : node.items()) {
        FieldReadContext::Scope scope(ctx, key);
        // "template" is accepted but has no branch below, since BuildObject has already dealt with
        // it.
        if (!AllowedKey(key, {"name", "template", "active", "layer", "transform", "components", "children"}))
            return ctx.Fail("unknown key");
        if (key == "name") {
            if (!value.is_string()) return ctx.Expected("string", value);
            object.SetName(value.get<std::string>());
        } else if (key == "active") {
            if (!value.is_boolean()) return ctx.Expected("boolean", value);
            object.SetActive(value.get<bool>());
        } else if (key == "layer") {
            int layer = -1;
            if (value.is_number_integer()) layer = value.get<int>();
            else if (value.is_string()) layer = engine_.LayerTable().NameToLayer(value.get<std::string>());
            else return ctx.Expected("layer number or name", value);
            // Numbers and names share this check: -1 and Layers::Count itself are refused in the
            // same way as an unknown name.
            if (layer < 0 || layer >= Layers::Count) return ctx.Fail("unknown layer " + value.dump());
            object.SetLayer(layer);
        } else if (key == "transform") {
            if (!ReadTransform(value, object, ctx)) return false;
        } else if (key == "components") {
            if (!value.is_array()) return ctx.Expected("array of components", value);
            for (size_t i = 0; i < value.size(); ++i) {
                FieldReadContext::Scope item(ctx, std::to_string(i));
                if (!ReadComponent(value[i], object, ctx)) return false;
            }
        } else if (key == "children") {
            if (!value.is_array()) return ctx.Expected("array of objects", value);
            for (size_t i = 0; i < value.size(); ++i) {
                FieldReadContext::Scope item(ctx, std::to_string(i));
                // The result can be ignored because the child already hangs under object;
                // ctx.Error tells whether it failed.
                BuildObject(value[i], holder, &object, ctx);
                if (!ctx.Error.empty()) return false;
            }
        }
    }
    return true;
}

bool ContentLoader::ReadTransform(const json& node, GameObject& object, FieldReadContext& ctx) {
    if (!node.is_object()) return ctx.Expected("object with position, rotation, scale", node);
    Transform& t = object.GetTransform();
    for (auto& [key, value] : node.items()) {
        FieldReadContext::Scope scope(ctx, key);
        if (key == "position") {
            // Each part starts from its current value and keys left out aren't touched, so a
            // template copy given just "position" keeps its rotation and scale.
            Vector3 v = t.LocalPosition();
            if (!FieldCodec<Vector3>::Read(value, v, ctx)) return false;
            t.SetLocalPosition(v);
        } else if (key == "rotation") {
            Quaternion q = t.LocalRotation();
            if (!FieldCodec<Quaternion>::Read(value, q, ctx)) return false;
            t.SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 v = t.LocalScale();
            if (!FieldCodec<Vector3>::Read(value, v, ctx)) return false;
            t.SetLocalScale(v);
        } else {
            return ctx.Fail("unknown key");
        }
    }
    return true;
}

bool ContentLoader::ReadComponent(const json& node, GameObject& object, FieldReadContext& ctx) {
    if (!node.is_object()) return ctx.Expected("object with \"type\"", node);
    auto typeIt = node.find("type");
    if (typeIt == node.end()) return ctx.Fail("missing \"type\"");
    if (!typeIt->is_string()) {
        FieldReadContext::Scope scope(ctx, "type");
        return ctx.Expected("component type name", *typeIt);
    }
    const std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) {
        FieldReadContext::Scope scope(ctx, "type");
        return ctx.Fail("unknown component \"" + typeName + "\"");
    }
    // Owned by this function until Attach, so the early returns below free a half-read component.
    std::unique_ptr<Component> component = type->Create();
    if (!component) {
        FieldReadContext::Scope scope(ctx, "type");
        return ctx.Fail("component " + typeName + " cannot be created from content");
    }
    for (auto& [key, value] : node.items()) {
        if (key == "type") continue;
        FieldReadContext::Scope scope(ctx, key);
        // Matched before the type's own fields, so "enabled" sets the component's flag and is
        // never looked up in the TypeInfo.
        if (key == "enabled") {
            if (!value.is_boolean()) return ctx.Expected("boolean", value);
            component->SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* field = type->FindField(key);
        if (!field) return ctx.Fail("unknown field of " + typeName);
        if (!field->Read(*component, value, ctx)) return false;
    }
    // Attached last, to a dormant object: no hook runs until the scene goes live.
    object.Attach(std::move(component), type->OverridesUpdate(), type->OverridesLateUpdate());
    return true;
}

// Finds the object for each collected reference and passes it to Assign. The first failure stops
// the loop; references bound before it need no undoing, because the caller then frees the whole
// tree.
bool ContentLoader::ResolveRefs(const std::vector<GameObject*>& roots, FieldReadContext& ctx) {
    for (auto& ref : ctx.Refs) {
        GameObject* target = FindByPath(roots, ref.ObjectPath);
        std::string error;
        if (!target) error = "no object \"" + ref.ObjectPath + "\" in this file";
        else if (!ref.Assign(*target, error) && error.empty()) error = "reference does not fit";
        if (!error.empty()) {
            // The walk that kept the path up to date is over, so the path saved with the reference
            // is put back for the message to point at its field.
            ctx.Path = ref.JsonPath;
            return ctx.Fail(error);
        }
    }
    ctx.Refs.clear();
    return true;
}

}  // namespace deckstar
