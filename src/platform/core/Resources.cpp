#include "platform/core/Resources.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"

namespace deckstar {

const GameObject* Resources::LoadTemplate(const std::string&) { return nullptr; }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    Engine* e = Engine::Current();
    if (!e) return std::nullopt;
    std::ifstream in(e->Options().ContentDir + "/text/" + path + ".json", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace deckstar
