/*
 * Keeps a process-wide map from type name to TypeInfo, locked on every access. It stores addresses
 * only, so a registered TypeInfo must outlive its use.
 */
#include "platform/core/TypeRegistry.h"

#include <map>
#include <mutex>

#include "platform/util/Log.h"
#include "platform/core/TypeInfo.h"

namespace deckstar {

namespace {
struct Registry {
    std::mutex Mutex;
    std::map<std::string, const TypeInfo*, std::less<>> Types;
};
// Made on first use, because registrations run from static initialisers whose order across source
// files is not fixed.
Registry& Instance() {
    static Registry registry;
    return registry;
}
}  // namespace

bool TypeRegistry::Add(const TypeInfo& type) {
    Registry& r = Instance();
    std::lock_guard lock(r.Mutex);
    auto [it, added] = r.Types.emplace(type.Name(), &type);
    // Adding the same TypeInfo again is silent; with a different one the first stays in the map.
    if (!added && it->second != &type) Log::Error("Component type registered twice: " + type.Name());
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Registry& r = Instance();
    std::lock_guard lock(r.Mutex);
    auto it = r.Types.find(name);
    return it == r.Types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Registry& r = Instance();
    std::lock_guard lock(r.Mutex);
    std::vector<const TypeInfo*> out;
    for (auto& [name, type] : r.Types) out.push_back(type);
    return out;
}

}  // namespace deckstar
