/*
 * Turns argument strings into a GameOptions and a verdict on whether the program should exit.
 * Parse binds each option to a field or a local variable, then hands the app to CommandLine::Parse
 * with a callback for whatever needs converting or depends on two options. The bindings are
 * references, so result and the locals must live until that call returns.
 */
#include "platform/sdl/GameCommandLine.h"

#include <charconv>

#include "platform/util/CommandLine.h"

namespace deckstar {

bool GameCommandLine::ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x. A second one, as in "540x960x2", stays in the height part and makes
    // it fail.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* mid = begin + x;
    const char* end = begin + text.size();
    auto r1 = std::from_chars(begin, mid, w);
    auto r2 = std::from_chars(mid + 1, end, h);
    // Each number must use up its whole part, so "540px960" fails at the p and "540x" fails on the
    // empty height.
    if (r1.ec != std::errc() || r1.ptr != mid || r2.ec != std::errc() || r2.ptr != end) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    // The outputs are written only once every test has passed, so a failed call leaves the
    // caller's values as they were.
    width = w;
    height = h;
    return true;
}

GameCommandLine::Result GameCommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    GameOptions& o = result.Options;

    CLI::App app{"deckstar: the Deckstar space shooter in a portrait window.", "deckstar"};
    std::string window;
    // default_str only sets the text shown in the help; the real default is the one in
    // GameOptions. The same goes for --fps.
    app.add_option("--window", window, "Window size in pixels, WxH")->default_str("540x960")
        ->check([](const std::string& v) {
            // The parsed sides are thrown away here, as this only validates. To CLI11 an empty
            // string means the value is accepted.
            int w, h;
            return ParseWindowSize(v, w, h) ? std::string() : std::string("expected WxH, each side 64 to 16384");
        });
    app.add_flag("--fullscreen", o.Fullscreen, "Fill the screen (desktop resolution)");
    app.add_option("--scene", o.Scene, "Scene to start in, e.g. RenderDemo (default: the game's first scene)");
    app.add_option("--screenshot", o.ScreenshotPath, "Save the last rendered frame to FILE (PNG), then quit");
    app.add_option("--frames", o.Frames, "Quit after N frames (30 with --screenshot)")->check(CLI::PositiveNumber);
    app.add_flag("--headless", o.Headless, "No window: draw nothing, run the frame loop only");
    app.add_option("--fps", o.FrameCap, "Frame cap in frames per second, 0 for none")->default_str("60")
        ->check(CLI::Range(0, 1000));
    // The fields default to true while a flag sets true when present, so the negative flags go
    // into locals and are inverted in the callback.
    bool noVsync = false;
    app.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    app.add_flag("--software", o.Software, "Use the software renderer");
    bool noBatching = false;
    app.add_flag("--no-batching", noBatching,
                 "Draw every shape with its own SDL call instead of whole batches (slow; for comparing)");
    app.add_option("--dt", o.DeltaTime, "Fixed frame time in seconds (default: real time; 1/60 for screenshots)")
        ->check(CLI::PositiveNumber);
    CommandLine::AddEngineOptions(app, "deckstar", o.ContentDir, o.DataDir, o.Seed);
    CommandLine::AddMissionOption(app, o.Mission);

    CommandLine::Outcome outcome = CommandLine::Parse(app, "deckstar", args, [&] {
        // The text has already passed the check above, so the result needs no test. Without
        // --window it is empty and the default size stands.
        if (!window.empty()) ParseWindowSize(window, o.WindowWidth, o.WindowHeight);
        o.VSync = !noVsync;
        o.Batching = !noBatching;
        // This rule depends on two options, so it has to wait until both have been read.
        if (o.Headless && !o.ScreenshotPath.empty())
            throw CLI::ValidationError("--screenshot", "needs a window; it cannot be used with --headless");
    });
    result.Exit = outcome.Exit;
    result.ExitCode = outcome.ExitCode;
    result.Output = std::move(outcome.Output);
    return result;
}

}  // namespace deckstar
