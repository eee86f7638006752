#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/core/Scene.h"

namespace deckstar {

class Engine;
class GameObject;

// The templates of one engine, loaded once by path and kept dormant in a holder that is not a
// scene (their objects get no hooks and are not found by lookups). A failed load is
// remembered and reported again without reading the file again.
class TemplateStore {
public:
    explicit TemplateStore(Engine& engine);
    ~TemplateStore();

    const GameObject* Load(const std::string& path, std::string& error);
    size_t Count() const { return loaded_.size(); }

private:
    Engine& engine_;
    Scene holder_;
    std::map<std::string, GameObject*, std::less<>> loaded_;
    std::map<std::string, std::string, std::less<>> failed_;
    std::set<std::string, std::less<>> loading_;
};

}  // namespace deckstar
