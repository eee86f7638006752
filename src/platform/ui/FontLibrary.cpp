/*
 * Finds the interface font on first need and keeps one open font for each pair of size and
 * boldness. Get looks in the cache, then resolves the path, starts SDL_ttf and opens the file; the
 * measuring functions go through Get. A failed path search is remembered, while a failed start or
 * open is tried again at the next call but logged once. Shutdown resets all of this except the
 * content folder.
 */
#include "platform/ui/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/util/Log.h"

namespace deckstar {

namespace {

constexpr const char* FontFile = "DejaVuSans.ttf";
constexpr const char* BoldFontFile = "DejaVuSans-Bold.ttf";
constexpr const char* SystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int MinSize = 4;
constexpr int MaxSize = 400;

struct FontState {
    std::string ContentDir = DECKSTAR_DEFAULT_CONTENT_DIR;
    bool Resolved = false;
    std::optional<std::string> Path;
    bool Initialised = false;
    bool ReportedMissing = false;
    std::map<std::pair<int, bool>, TTF_Font*> Sizes;

    // Fonts still open at exit are closed with the process's statics.
    ~FontState() {
        // Fonts must be closed while SDL_ttf is still running. After Shutdown the map is empty and
        // Initialised false, so nothing is released twice.
        for (auto& [key, font] : Sizes) TTF_CloseFont(font);
        if (Initialised) TTF_Quit();
    }
};

FontState& State() {
    static FontState state;
    return state;
}

std::vector<std::string> Candidates() {
    return {(std::filesystem::path(State().ContentDir) / "fonts" / FontFile).string(), SystemFont};
}

}  // namespace

std::optional<std::string> FontLibrary::FontPath() {
    FontState& s = State();
    if (!s.Resolved) {
        // Set before the search, so that a failed search also counts as done and its error is not
        // logged at each call.
        s.Resolved = true;
        std::string looked;
        for (const std::string& candidate : Candidates()) {
            std::error_code ec;
            // The error_code form does not throw; a path that cannot be examined counts as not
            // found.
            if (std::filesystem::is_regular_file(candidate, ec)) {
                s.Path = candidate;
                break;
            }
            looked += (looked.empty() ? "" : ", ") + candidate;
        }
        if (!s.Path) Log::Error("Interface font " + std::string(FontFile) + " not found; looked in: " + looked);
    }
    return s.Path;
}

// Tests by really opening size 16, which then stays in the cache.
bool FontLibrary::Available() { return Get(16) != nullptr; }

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
    FontState& s = State();
    // Clamped before the lookup, so sizes 400 and 1000 share one cached font.
    int size = std::clamp(pixelSize, MinSize, MaxSize);
    if (auto it = s.Sizes.find({size, bold}); it != s.Sizes.end()) return it->second;
    std::optional<std::string> path = FontPath();
    if (!path) return nullptr;
    if (!s.Initialised) {
        if (TTF_Init() != 0) {
            if (!s.ReportedMissing) Log::Error(std::string("Text rendering could not start: ") + TTF_GetError());
            s.ReportedMissing = true;
            return nullptr;
        }
        s.Initialised = true;
    }
    TTF_Font* font = nullptr;
    if (bold) {
        // Looked for beside the regular face in use, so both faces come from the same folder.
        std::filesystem::path boldPath = std::filesystem::path(*path).parent_path() / BoldFontFile;
        std::error_code ec;
        if (std::filesystem::is_regular_file(boldPath, ec)) font = TTF_OpenFont(boldPath.string().c_str(), size);
    }
    // Reached for regular text, and for bold when its file is missing or does not open. The style
    // is set on a font cached under the bold key, so the regular font of that size keeps its look.
    if (!font) {
        font = TTF_OpenFont(path->c_str(), size);
        if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    if (!font) {
        if (!s.ReportedMissing) Log::Error("Interface font " + *path + " could not be opened: " + TTF_GetError());
        s.ReportedMissing = true;
        return nullptr;
    }
    s.Sizes[{size, bold}] = font;
    return font;
}

float FontLibrary::Measure(std::string_view text, int pixelSize, bool bold) {
    TTF_Font* font = Get(pixelSize, bold);
    if (!font || text.empty()) return 0.0f;
    int w = 0;
    int h = 0;
    std::string copy(text);  // the library wants a terminated string
    if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0.0f;
    return static_cast<float>(w);
}

float FontLibrary::LineHeight(int pixelSize) {
    TTF_Font* font = Get(pixelSize);
    // Without a font the pixel size stands in, so lines still get a height.
    return font ? static_cast<float>(TTF_FontLineSkip(font)) : static_cast<float>(pixelSize);
}

float FontLibrary::Ascent(int pixelSize) {
    TTF_Font* font = Get(pixelSize);
    return font ? static_cast<float>(TTF_FontAscent(font)) : static_cast<float>(pixelSize) * 0.8f;
}

void FontLibrary::SetContentDirectory(std::string dir) {
    // Must come first: the remembered path and the open fonts belong to the old folder. The next
    // use searches again.
    Shutdown();
    State().ContentDir = std::move(dir);
}

// Pointers handed out by Get are invalid after this, so callers must ask again instead of keeping
// them. The library can be used afterwards and starts afresh.
void FontLibrary::Shutdown() {
    FontState& s = State();
    for (auto& [size, font] : s.Sizes) TTF_CloseFont(font);
    s.Sizes.clear();
    if (s.Initialised) TTF_Quit();
    s.Initialised = false;
    s.Resolved = false;
    s.Path.reset();
    s.ReportedMissing = false;
}

}  // namespace deckstar
