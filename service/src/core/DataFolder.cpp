#include "core/DataFolder.h"

#include <cstdlib>

namespace deckstar {

std::string DataFolder::Path() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/deckstar";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/deckstar";
}

std::string DataFolder::DefaultDatabasePath() { return Path() + "/" + DatabaseFileName; }

}  // namespace deckstar
