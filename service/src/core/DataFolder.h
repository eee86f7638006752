#pragma once

#include <string>

namespace deckstar {

// Where the service keeps its database by default: the user's data folder for the game
// ($XDG_DATA_HOME/deckstar, else ~/.local/share/deckstar; an empty variable counts as unset).
class DataFolder {
 public:
  static constexpr const char* DatabaseFileName = "service.sqlite";

  static std::string Path();
  static std::string DefaultDatabasePath();
};

}  // namespace deckstar
