#pragma once

#include <functional>
#include <string>

namespace deckstar {

// The system clipboard for text fields. Until the window connects the real one, text is kept
// inside the process, so copy and paste work between fields in tests and headless runs.
class Clipboard {
public:
    static std::string GetText();
    static void SetText(const std::string& utf8);

    // nullptr for either function restores the in-process clipboard.
    static void SetProvider(std::function<std::string()> get, std::function<void(const std::string&)> set);
};

}  // namespace deckstar
