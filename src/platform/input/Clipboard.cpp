/*
 * Routes clipboard text through a pair of installed functions, or through a string kept in the
 * process when there are none.
 */
#include "platform/input/Clipboard.h"

namespace deckstar {

namespace {

struct ClipboardState {
    std::string Local;
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

}  // namespace

std::string Clipboard::GetText() {
    ClipboardState& s = State();
    return s.Get ? s.Get() : s.Local;
}

void Clipboard::SetText(const std::string& utf8) {
    ClipboardState& s = State();
    if (s.Set) {
        s.Set(utf8);
    } else {
        s.Local = utf8;
    }
}

// The functions are set or cleared as a pair, so that copying and pasting use the same store.
void Clipboard::SetProvider(std::function<std::string()> get, std::function<void(const std::string&)> set) {
    ClipboardState& s = State();
    if (get && set) {
        s.Get = std::move(get);
        s.Set = std::move(set);
    } else {
        s.Get = nullptr;
        s.Set = nullptr;
    }
}

}  // namespace deckstar
