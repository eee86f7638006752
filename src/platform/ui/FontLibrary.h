#pragma once

#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace deckstar {

// The interface font at any pixel size. The face is looked up at run time: the content
// folder's fonts/DejaVuSans.ttf first, then the system's DejaVu package. Measuring needs no
// display. Main thread only.
class FontLibrary {
public:
    // The font file in use, or nullopt (logged once, naming every place looked in).
    static std::optional<std::string> FontPath();
    static bool Available();
    // nullptr when no font could be opened.
    static _TTF_Font* Get(int pixelSize);

    // Width in pixels of one line of UTF-8 text; 0 without a font.
    static float Measure(std::string_view text, int pixelSize);
    // Distance between baselines of consecutive lines.
    static float LineHeight(int pixelSize);

    // Looks in this folder's fonts/ first (the engine's content folder).
    static void SetContentDirectory(std::string dir);
    // Closes every opened size (shutdown, tests).
    static void Shutdown();
};

}  // namespace deckstar
