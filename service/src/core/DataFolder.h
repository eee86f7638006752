#pragma once

#include <string>

namespace deckstar::service {

// Where the service keeps its database by default: the game's data folder, found by the same rules
// as the game ($XDG_DATA_HOME/deckstar when that is an absolute path, else ~/.local/share/deckstar,
// the home folder coming from $HOME or else the user database), so the stand-alone service and the
// one the game embeds use the same database.
class DataFolder {
 public:
  static constexpr const char* DatabaseFileName = "service.sqlite";

  static std::string Path();
  static std::string DefaultDatabasePath();
  // Creates `folder` and its parents when missing, the new ones readable by the user only (the
  // database holds password hashes); throws std::runtime_error naming the folder when it cannot.
  static void Ensure(const std::string& folder);
};

}  // namespace deckstar::service
