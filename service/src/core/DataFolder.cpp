/*
 * Works out the data folder from the environment and creates folders on request. Finding a path
 * touches no disk folder, so Ensure must run before a file is created in a folder that may not
 * exist.
 */
#include "core/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace deckstar::service {

namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// A lone "/" is kept, so the root does not become an empty path.
std::string TrimTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); IsSet(home)) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && IsSet(entry->pw_dir)) return entry->pw_dir;
  return "/tmp";
}

}  // namespace

std::string DataFolder::Path() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME is ignored.
  if (IsSet(xdg) && xdg[0] == '/') return TrimTrailingSlashes(xdg) + "/deckstar";
  return TrimTrailingSlashes(HomeFolder()) + "/.local/share/deckstar";
}

std::string DataFolder::DefaultDatabasePath() { return Path() + "/" + DatabaseFileName; }

void DataFolder::Ensure(const std::string& folder) {
  std::string path = TrimTrailingSlashes(folder);
  // Creates parents first: "/a/b" makes "/a", then "/a/b". The search starts at 1 to skip the
  // leading slash.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      throw std::runtime_error("cannot create the folder " + part + ": " + std::strerror(errno));
    }
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  // EEXIST above also covers a plain file of that name, which this check refuses.
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    throw std::runtime_error("cannot use the folder " + path + ": it is not a folder");
  }
}

}  // namespace deckstar::service
