/*
 * Loads content through the current engine and reports failure by an empty result: nullptr for a
 * template, nullopt for a text.
 */
#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/TemplateStore.h"
#include "platform/util/Log.h"

namespace deckstar {

const GameObject* Resources::LoadTemplate(const std::string& path) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    std::string error;
    const GameObject* found = e->Templates().Load(path, error);
    if (!found) Log::Error("Resources.LoadTemplate: " + error);
    return found;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    Engine* e = Engine::Current();
    // The name is checked before it is joined into a path. A rejected name gives the same unlogged
    // nullopt as a file that cannot be opened.
    if (!e || !ContentPaths::IsSafeName(path)) return std::nullopt;
    std::ifstream in(ContentPaths::File(e->Options().ContentDir, "text", path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace deckstar
