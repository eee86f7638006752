#pragma once

#include <string>

namespace deckstar {

// The application's persistent data folder, where the local record files live: the override
// when set, else the running engine's DataDir (the programs fill it from --data-dir), else
// $XDG_DATA_HOME/deckstar, else ~/.local/share/deckstar. The folder is created (mode 0700)
// when first asked for.
class AppDataFolder {
public:
    // The folder, without a trailing slash. Record names carry their own leading slash.
    static std::string Path();
    // Replaces the resolved folder (an empty text returns to the default). The new folder is
    // created at the next Path().
    static void SetOverride(std::string path);
    // Looks for "--data-dir PATH" or "--data-dir=PATH" and applies it; true when found.
    static bool ApplyCommandLine(int argc, const char* const* argv);

    // The default folder for the given environment values (nullptr or empty counts as unset;
    // a relative XDG_DATA_HOME is ignored, as the XDG rules ask). Empty home falls back to the
    // user database.
    static std::string Resolve(const char* xdgDataHome, const char* home);
    // The user's home folder: $HOME, else the user database entry.
    static std::string HomeFolder(const char* home);

    static constexpr const char* ApplicationFolderName = "deckstar";
};

}  // namespace deckstar
