#pragma once

#include <optional>
#include <string>
#include <string_view>

struct _TTF_Font;

namespace deckstar {

// The interface font at any pixel size, regular or bold. The face is looked up at run time:
// the content folder's fonts/DejaVuSans.ttf first, then the system's DejaVu package; the bold
// face is DejaVuSans-Bold.ttf beside it, else the regular face emboldened. Measuring needs no
// display. Main thread only.
class FontLibrary {
public:
    // The font file in use, or nullopt (logged once, naming every place looked in).
    static std::optional<std::string> FontPath();
    static bool Available();
    // nullptr when no font could be opened.
    static _TTF_Font* Get(int pixelSize, bool bold = false);

    // Width in pixels of one line of UTF-8 text; 0 without a font.
    static float Measure(std::string_view text, int pixelSize, bool bold = false);
    // Distance between baselines of consecutive lines.
    static float LineHeight(int pixelSize);
    // From the top of a rendered line to its baseline.
    static float Ascent(int pixelSize);

    // Looks in this folder's fonts/ first (the engine's content folder).
    static void SetContentDirectory(std::string dir);
    // Closes every opened size (shutdown, tests).
    static void Shutdown();
};

}  // namespace deckstar
