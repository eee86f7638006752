/*
 * Decides which folder holds the game's records and makes it on demand. Path takes the first
 * non-empty choice of override, engine option and environment default, then creates the folder
 * unless it was the last one handled. SetOverride and ApplyCommandLine only change the shared,
 * mutex-guarded state, so their effect shows at the next Path call.
 */
#include "platform/services/AppDataFolder.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

#include "platform/core/Engine.h"
#include "platform/services/AtomicFile.h"
#include "platform/util/Log.h"

namespace deckstar {

namespace {

struct FolderState {
    std::mutex Mutex;
    std::string Override;
    std::optional<std::string> Created;  // the folder made (or found) last
};

FolderState& State() {
    static FolderState state;
    return state;
}

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

// Stops at one character, so "/" stays "/" while "/data//" becomes "/data".
std::string TrimTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string AppDataFolder::HomeFolder(const char* home) {
    if (IsSet(home)) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && IsSet(entry->pw_dir))
        return entry->pw_dir;
    return "/tmp";
}

std::string AppDataFolder::Resolve(const char* xdgDataHome, const char* home) {
    if (IsSet(xdgDataHome) && xdgDataHome[0] == '/')
        return TrimTrailingSlashes(xdgDataHome) + "/" + ApplicationFolderName;
    // With no usable XDG value, a home of "/home/user/" gives "/home/user/.local/share/deckstar".
    return TrimTrailingSlashes(HomeFolder(home)) + "/.local/share/" + ApplicationFolderName;
}

void AppDataFolder::SetOverride(std::string path) {
    auto& state = State();
    std::lock_guard lock(state.Mutex);
    state.Override = path.empty() ? std::string() : TrimTrailingSlashes(std::move(path));
    // Forgetting the last folder makes the next Path run the creation step again, even for an
    // unchanged path.
    state.Created.reset();
}

bool AppDataFolder::ApplyCommandLine(int argc, const char* const* argv) {
    constexpr std::string_view flag = "--data-dir";
    bool found = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The value is consumed with ++i so that it is not scanned as a flag itself. A final
        // "--data-dir" with nothing after it matches neither branch and is ignored; when the flag
        // is repeated, the last one wins.
        if (arg == flag && i + 1 < argc) {
            SetOverride(argv[++i]);
            found = true;
        } else if (arg.size() > flag.size() && arg.substr(0, flag.size()) == flag &&
                   arg[flag.size()] == '=') {
            SetOverride(std::string(arg.substr(flag.size() + 1)));
            found = true;
        }
    }
    return found;
}

std::string AppDataFolder::Path() {
    auto& state = State();
    std::lock_guard lock(state.Mutex);
    std::string path = state.Override;
    if (path.empty()) {
        const Engine* engine = Engine::Current();
        if (engine != nullptr && !engine->Options().DataDir.empty())
            path = TrimTrailingSlashes(engine->Options().DataDir);
        else
            path = Resolve(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    }
    // An empty optional differs from every string, so the first call gets in here. The path is
    // recorded even after a failure, which keeps later calls from retrying and warning again.
    if (state.Created != path) {
        // A folder that cannot be made is reported once; the record saves then fail quietly
        // as storage errors and the game goes on with its fresh records.
        if (const int error = AtomicFile::MakeFolders(path, 0700); error != 0)
            Log::Warning("Cannot create the data folder " + path + ": " + std::strerror(error));
        state.Created = path;
    }
    return path;
}

}  // namespace deckstar
