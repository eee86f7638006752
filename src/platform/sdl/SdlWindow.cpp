/*
 * Opens the game window and turns SDL's event queue into a close flag, focus and size callbacks
 * and a raw event feed. Open checks for a display, starts the video subsystem, then creates the
 * window; the destructor undoes the last two in reverse. PumpEvents drains the queue through
 * Handle, which brings the window's own state up to date before the general listener sees the
 * event.
 */
#include "platform/sdl/SdlWindow.h"

#include <cstdlib>

#include "platform/render/Screen.h"

// Starting SDL's video subsystem leaves one allocation inside libdbus that is never given back,
// whatever the shutdown. Sanitizer builds of every program that opens a window would report it
// as ours; the runtime reads this list (and ignores it in builds without the leak checker).
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace deckstar {

std::string SdlWindow::NoDisplayMessage(const std::string& detail) {
    return "No display to open the game window on (" + detail +
           "). Run with --headless for a run without a window, or start it under a virtual display: "
           "xvfb-run -s \"-screen 0 540x960x24\" deckstar";
}

bool SdlWindow::DisplayMissing() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    // One variable is enough to go on: SDL_VIDEODRIVER=dummy, for instance, needs no display
    // server. An empty value counts as unset.
    return !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER");
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const Options& options, std::string* error) {
    if (DisplayMissing()) {
        if (error) *error = NoDisplayMessage("DISPLAY is not set");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = NoDisplayMessage(SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.Hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.Width, options.Height, flags);
    if (!w) {
        if (error) *error = NoDisplayMessage(SDL_GetError());
        // No SdlWindow exists yet whose destructor would release the subsystem, so it is released
        // here, after SDL's error text has been copied into the message.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<SdlWindow>(new SdlWindow(w));
}

SdlWindow::~SdlWindow() {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    // The window size is the fallback until a renderer exists. With high DPI the two can differ: a
    // 540x960 window may have a 1080x1920 output.
    SDL_GetWindowSize(window, &width, &height);
    if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &width, &height);
}

bool SdlWindow::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
    return !closeRequested;
}

void SdlWindow::Handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) closeRequested = true;
    // Events of other windows must not close, pause or resize this one.
    if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window)) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (OnFocusChanged) OnFocusChanged(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (OnFocusChanged) OnFocusChanged(true);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int w = 0, h = 0;
                DrawableSize(w, h);
                // Screen is updated first, so an OnResized handler that reads it finds the new
                // size.
                Screen::SetSize(w, h);
                if (OnResized) OnResized(w, h);
                break;
            }
            default: break;
        }
    }
    if (OnEvent) OnEvent(e);
}

}  // namespace deckstar
