#pragma once

#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

namespace deckstar {

// The game's window and the SDL video subsystem behind it. Turns window events into what the
// application needs: close requests, focus changes (pause) and size changes (Screen); every
// event is also offered to a listener (input).
class SdlWindow {
public:
    struct Options {
        std::string Title = "Deckstar";
        int Width = 540;
        int Height = 960;
        bool Resizable = true;
        bool Fullscreen = false;
        bool Hidden = false;
    };

    // Null with a message saying what is missing (for a missing display: --headless and Xvfb).
    static std::unique_ptr<SdlWindow> Open(const Options& options, std::string* error);
    // The message for a machine without a display, also used before trying when none is set.
    static std::string NoDisplayMessage(const std::string& detail);
    // True when no display server is named in the environment and no SDL video driver is forced.
    static bool DisplayMissing();

    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Handles every pending event; returns false once the window was closed or quit was asked.
    bool PumpEvents();

    std::function<void(const SDL_Event&)> OnEvent;
    std::function<void(bool focused)> OnFocusChanged;
    std::function<void(int width, int height)> OnResized;  // drawable size in pixels

    bool CloseRequested() const { return closeRequested; }
    void RequestClose() { closeRequested = true; }
    SDL_Window* Native() const { return window; }
    void DrawableSize(int& width, int& height) const;

private:
    explicit SdlWindow(SDL_Window* window) : window(window) {}
    void Handle(const SDL_Event& e);

    SDL_Window* window;
    bool closeRequested = false;
};

}  // namespace deckstar
