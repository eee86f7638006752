#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldReadContext.h"

namespace deckstar {

class Engine;
class GameObject;
class Scene;

// Turns scene and template files into dormant objects. Everything is checked while building
// into a holder that is not live; the first problem ends the load with one message naming the
// file and the JSON path, and whatever was built is freed, so callers see all or nothing.
//
// A scene file: {"objects": [object...]}. A template file: one object. An object:
//   {"name", "active", "layer" (number or name), "transform" {"position", "rotation" (Euler
//    degrees or {x,y,z,w}), "scale"}, "components" [{"type", "enabled", <field>: value...}],
//    "children" [object...]}
// or {"template": "Path/Name", ...} for a copy of a template, whose name, activity, layer and
// transform may be overridden and to which components and children may be added.
// References name objects of the same file by path from its top ("Ship/Gun").
class ContentLoader {
public:
    struct Parsed {
        nlohmann::json Document;
        std::string Error;
        bool Ok() const { return Error.empty(); }
    };
    // Reads and parses one file; touches no engine state, so it may run off the main thread.
    static Parsed ReadFile(const std::string& filePath, const std::string& displayName);

    explicit ContentLoader(Engine& engine) : engine_(engine) {}

    // Builds the roots of a scene document into holder, in file order.
    bool BuildScene(const nlohmann::json& document, const std::string& displayName, Scene& holder,
                    std::vector<GameObject*>& roots, std::string& error);
    GameObject* BuildTemplate(const nlohmann::json& document, const std::string& displayName, Scene& holder,
                              std::string& error);

private:
    GameObject* BuildObject(const nlohmann::json& node, Scene& holder, GameObject* parent, FieldReadContext& ctx);
    bool ReadObjectSettings(const nlohmann::json& node, Scene& holder, GameObject& object, FieldReadContext& ctx);
    bool ReadTransform(const nlohmann::json& node, GameObject& object, FieldReadContext& ctx);
    bool ReadComponent(const nlohmann::json& node, GameObject& object, FieldReadContext& ctx);
    bool ResolveRefs(const std::vector<GameObject*>& roots, FieldReadContext& ctx);
    FieldReadContext MakeContext();
    void Discard(Scene& holder, const std::vector<GameObject*>& roots);

    Engine& engine_;
};

}  // namespace deckstar
