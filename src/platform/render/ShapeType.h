#pragma once

namespace deckstar {

enum class ShapeType { Polygon, Circle, Ring };

}  // namespace deckstar
