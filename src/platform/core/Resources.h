#pragma once

#include <optional>
#include <string>

namespace deckstar {

class GameObject;

// Content loaded by path through the current engine. Templates are loaded once, cached and
// held inactive outside any scene; copy them with Instantiate.
class Resources {
public:
    // "PlayerShips/BaseShip" -> content/templates/PlayerShips/BaseShip.json; nullptr if missing
    // or invalid (the error is logged).
    static const GameObject* LoadTemplate(const std::string& path);
    // "CardData" -> the text of content/text/CardData.json.
    static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace deckstar
