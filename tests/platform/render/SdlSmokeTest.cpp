/*
 * Runs the SDL side for real: windows on a private X server, frames read back from PNG files, and
 * the deckstar program started as a child process. The fixture starts the server, points DISPLAY
 * at it and makes a temporary directory; child processes inherit that DISPLAY, which is how the
 * game finds the server. Tests that need no window stay outside the fixture: the headless runs,
 * the offscreen backend and the missing display. Where Xvfb or the game program is missing, a test
 * that needs it is skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/Starfield.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/SdlWindow.h"

namespace deckstar {
namespace {

namespace fs = std::filesystem;

// A private X server for the test: a free display number, no TCP listener, stopped and
// cleaned up with the fixture.
class VirtualDisplay {
public:
    // Xvfb picks a free display number itself and tells it through a pipe (-displayfd), so tests
    // running side by side never share or race for a server.
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        // The child becomes Xvfb and writes the display number into the pipe; the parent reads it.
        // pipe() sets no close-on-exec, so the write end survives execlp under the number passed
        // on the command line.
        pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // no stray server when the test dies
            close(fds[0]);
            freopen("/dev/null", "w", stderr);
            freopen("/dev/null", "w", stdout);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "540x960x24", "-nolisten", "tcp", nullptr);
            // Reached only when execlp fails. _exit skips the test program's exit handlers and
            // buffered output, which the child holds a copy of.
            _exit(127);
        }
        // The parent must give up its own write end: while it is open, the read below would wait
        // forever if Xvfb died without a word.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;  // ends at the newline or when Xvfb dies
        close(fds[0]);
        // No number means that Xvfb could not be run or ended early; Stop() collects the child.
        if (number.empty()) {
            Stop();
            return false;
        }
        name = ":" + number;
        return true;
    }
    void Stop() {
        // The guard matters, since kill with -1 would signal every process this user may signal.
        // -1 is the value both before Start() and after Stop(), so the destructor can run after
        // TearDown.
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        pid = -1;
    }
    ~VirtualDisplay() { Stop(); }
    const std::string& Name() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

// Counts pixels unlike the top-left one and the distinct colours of a PNG.
struct PictureFacts {
    int Width = 0, Height = 0, Different = 0, Colours = 0;
};

// Gives all zeros when the file cannot be loaded, so the callers' size checks fail instead of the
// test crashing.
PictureFacts Inspect(const std::string& path) {
    PictureFacts facts;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return facts;
    // Four bytes per pixel from here on, whatever the PNG holds; the x * 4 below relies on it.
    // Rows are stepped by pitch, as a surface may pad them.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    facts.Width = s->w;
    facts.Height = s->h;
    auto* px = static_cast<Uint8*>(s->pixels);
    Uint32 first = *reinterpret_cast<Uint32*>(px);
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 p = *reinterpret_cast<Uint32*>(px + y * s->pitch + x * 4);
            if (p != first) ++facts.Different;
            // Stops collecting at 5000 to keep the set small; the tests ask for no more than 20 or
            // 50 colours to be exceeded.
            if (colours.size() < 5000) colours.insert(p);
        }
    facts.Colours = static_cast<int>(colours.size());
    SDL_FreeSurface(s);
    return facts;
}

class SdlSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!display.Start()) GTEST_SKIP() << "Xvfb could not be started";
        // Copied into a string before setenv, which may invalidate what getenv returned; an unset
        // variable is kept as an empty string.
        previous = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
        setenv("DISPLAY", display.Name().c_str(), 1);
        // The process id keeps test programs running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("deckstar-render-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // TearDown also runs after a skip in SetUp, when dir is still empty.
        if (!dir.empty()) fs::remove_all(dir);
        if (previous.empty()) unsetenv("DISPLAY");
        else setenv("DISPLAY", previous.c_str(), 1);
        display.Stop();
    }

    VirtualDisplay display;
    std::string previous;
    fs::path dir;
};

TEST_F(SdlSmokeTest, RealWindowRendersFramesAndSavesAScreenshot) {
    std::string error;
    auto window = SdlWindow::Open({}, &error);
    ASSERT_NE(window, nullptr) << error;
    auto backend = SdlRenderBackend::ForWindow(window->Native(), {false, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    EXPECT_EQ(backend->OutputSize(), Vector2(540, 960));
    {
        // An inner scope, so that the render system and engine are gone before the backend and
        // window they draw to, and the window is left for the quit check.
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        options.Seed = 3;
        Engine engine(options);
        RenderSystem render(engine, *backend);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 100, 0});
        cam->AddComponent<Camera>();
        GameObject::Create("Stars")->AddComponent<Starfield>();
        GameObject* ship = GameObject::Create("Ship");
        auto* hull = ship->AddComponent<ShapeRenderer>();
        hull->Shape = ShapeType::Polygon;
        hull->Points = {{0, 40}, {30, -30}, {0, -15}, {-30, -30}};
        hull->Shader = "Ship";
        hull->Tint = Color(0.3f, 0.9f, 1, 1);
        GameObject* boom = GameObject::Create("Explosion");
        boom->GetTransform().SetPosition({0, 0, 200});
        auto* ps = boom->AddComponent<ParticleSystem>();
        ps->Burst = 60;
        ps->StartSize = 10;
        ps->StartSpeed = 80;
        ps->StartColor = Color(1, 0.6f, 0.2f, 1);

        int events = 0;
        window->OnEvent = [&](const SDL_Event&) { ++events; };
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(window->PumpEvents());
            // The request is served by the next Step(), so it must be made before the tenth and
            // last one. Nine frames have passed by then, time for the particles to spread.
            if (i == 9) render.RequestScreenshot((dir / "shot.png").string());
            engine.Step();
        }
        EXPECT_EQ(render.FramesRendered(), 10);
        EXPECT_GT(backend->DrawCalls(), 0);
        EXPECT_GT(events, 0);  // the window's own show and expose events came through
        window->OnEvent = nullptr;  // the counter goes out of scope here
    }
    PictureFacts facts = Inspect((dir / "shot.png").string());
    EXPECT_EQ(facts.Width, 540);
    EXPECT_EQ(facts.Height, 960);
    EXPECT_GT(facts.Different, 540 * 960 / 100) << "the picture is blank";
    EXPECT_GT(facts.Colours, 20);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents());  // closing the window ends the loop
}

// The game itself, as the screenshot script runs it.
TEST_F(SdlSmokeTest, GameProgramRendersTheDemoSceneToAPng) {
    fs::path program = fs::path(DECKSTAR_BINARY_DIR) / "apps" / "deckstar";
    if (!fs::exists(program)) GTEST_SKIP() << "deckstar is not built";
    fs::path shot = dir / "demo.png";
    std::string cmd = program.string() + " --scene RenderDemo --frames 20 --software --data-dir " +
                      (dir / "data").string() + " --screenshot " + shot.string() + " 2>" + (dir / "log.txt").string();
    int status = std::system(cmd.c_str());
    if (WEXITSTATUS(status) != 0) {
        std::ifstream log(dir / "log.txt");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        FAIL() << cmd << "\nexited " << WEXITSTATUS(status) << ":\n" << text;
    }
    PictureFacts facts = Inspect(shot.string());
    EXPECT_EQ(facts.Width, 540);
    EXPECT_GT(facts.Different, 540 * 960 / 50);
    EXPECT_GT(facts.Colours, 50);
}

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened reads as empty, which the wait for the first frame needs: the
    // child may not have created its log yet.
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Starts the real game, waits for its first frame, sends it a signal and expects a normal quit:
// exit code 0, the quit logged after the quit hooks ran, the player file saved.
void ExpectSignalQuits(const fs::path& program, const fs::path& dir, bool headless, int signal) {
    // Each signal and mode gets its own directory, data-15-headless for SIGTERM without a window,
    // so a player file left by one run cannot satisfy the check of another.
    fs::path data = dir / ("data-" + std::to_string(signal) + (headless ? "-headless" : "-window"));
    fs::path log = data.string() + ".log";
    fs::create_directories(data);
    pid_t pid = fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<std::string> args = {program.string(), "--data-dir", data.string(), "--fps", "30"};
        args.push_back(headless ? "--headless" : "--software");
        std::vector<char*> argv;
        // By reference: argv must point into the strings in args, which stay alive until execv;
        // copies would be gone after each turn. execv wants the list closed by a null pointer.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool started = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ReadFile(log).find("First frame rendered") != std::string::npos) { started = true; break; }
        // A game that ended on its own stops the wait at once instead of using up the 60 seconds.
        if (waitpid(pid, nullptr, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!started) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the game did not start:\n" << ReadFile(log);
    }
    // Sent only after the first frame, so that it meets the running game and not its startup.
    kill(pid, signal);
    int status = 0;
    pid_t done = 0;
    // At most 600 * 50 ms = 30 s. With WNOHANG, waitpid gives 0 while the game still runs and its
    // pid once it has ended.
    for (int i = 0; i < 600 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the game did not quit on the signal";
    }
    std::string text = ReadFile(log);
    // A signal that nobody handled would end the process without an exit code; a normal quit must
    // show as an exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << "\n" << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find(std::string("Quitting on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT")), std::string::npos)
        << text;
    EXPECT_NE(text.find("[Info] Quit after "), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(data / "user.dat"));
}

TEST(GameProgramSignals, HeadlessQuitsNormallyOnSigtermAndSigint) {
    fs::path program = fs::path(DECKSTAR_BINARY_DIR) / "apps" / "deckstar";
    if (!fs::exists(program)) GTEST_SKIP() << "deckstar is not built";
    fs::path dir = fs::temp_directory_path() / ("deckstar-signals-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        ExpectSignalQuits(program, dir, true, signal);
    }
    fs::remove_all(dir);
}

// The simulator's --mission and --seed, in the game: straight into the level.
TEST(GameProgramOptions, MissionStartsTheLevelAndABadOneIsAUsageError) {
    fs::path program = fs::path(DECKSTAR_BINARY_DIR) / "apps" / "deckstar";
    if (!fs::exists(program)) GTEST_SKIP() << "deckstar is not built";
    fs::path dir = fs::temp_directory_path() / ("deckstar-mission-" + std::to_string(getpid()));
    fs::create_directories(dir);
    auto run = [&](const std::string& mission) {
        // The shell's 2> empties the log on each run, so the second check cannot match text of the
        // first.
        std::string cmd = program.string() + " --headless --frames 5 --seed 7 --mission " + mission + " --data-dir " +
                          (dir / "data").string() + " >/dev/null 2>" + (dir / "log.txt").string();
        int status = std::system(cmd.c_str());
        return std::make_pair(WEXITSTATUS(status), ReadFile(dir / "log.txt"));
    };
    auto [code, log] = run("Hard:Short");
    EXPECT_EQ(code, 0) << log;
    EXPECT_NE(log.find("Quit after 5 frames in scene GameScene"), std::string::npos) << log;
    auto [badCode, badLog] = run("Hard:Forever");
    EXPECT_EQ(badCode, 2);
    EXPECT_NE(badLog.find("bad mission \"Hard:Forever\""), std::string::npos) << badLog;
    fs::remove_all(dir);
}

TEST_F(SdlSmokeTest, GameWindowQuitsNormallyOnSigterm) {
    fs::path program = fs::path(DECKSTAR_BINARY_DIR) / "apps" / "deckstar";
    if (!fs::exists(program)) GTEST_SKIP() << "deckstar is not built";
    ExpectSignalQuits(program, dir, false, SIGTERM);
}

// Batching, drawing opaque runs without blending, and drawing with our own rasterizer must not
// change the picture: SDL's two paths give the same pixels, ours the same up to shape edges.
TEST(SdlOffscreenBackend, BatchedUnbatchedAndOwnRasterizerFramesAreTheSamePicture) {
    std::string error;
    auto backend = SdlRenderBackend::Offscreen(200, 100, &error);
    ASSERT_NE(backend, nullptr) << error;
    const uint8_t checker[] = {255, 255, 255, 255, 40, 40, 40, 255, 40, 40, 40, 255, 255, 255, 255, 255};
    TextureId texture = backend->CreateTexture(2, 2, checker);
    ASSERT_NE(texture, 0u);
    DrawList list;
    list.AddCircle({50, 50}, 30, Color(0.2f, 0.6f, 1, 1));
    list.AddCircle({70, 50}, 30, Color(1, 0.3f, 0.2f, 1));
    list.AddCircle({60, 50}, 20, Color(1, 1, 1, 0.5f));  // translucent over both
    list.AddRadialGradient({150, 50}, 0, 40, Color(1, 0.8f, 0.2f, 0.8f), Color(1, 0.8f, 0.2f, 0), 24,
                           BlendMode::Additive);
    list.AddRect(120, 10, 20, 20, Color(0, 1, 0, 1));
    list.AddRect(170, 70, 20, 20, Color(1, 1, 1, 1), texture);
    fs::path dir = fs::temp_directory_path() / ("deckstar-offscreen-" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Path {
        const char* Name;
        bool Batched, Own;
        int DrawCalls;
    };
    // Six shapes are drawn. Batching merges only the two solid circles, as each later shape
    // changes blending or texture; with our own rasterizer the whole frame takes one draw call.
    const Path paths[] = {{"batched", true, false, 5},  // opaque, translucent, additive, opaque, textured
                          {"unbatched", false, false, 6},
                          {"own", true, true, 1}};
    std::vector<std::vector<Uint32>> pictures;
    for (const Path& path : paths) {
        backend->SetBatching(path.Batched);
        backend->SetOwnRasterizer(path.Own);
        EXPECT_EQ(backend->UsesOwnRasterizer(), path.Own);
        backend->BeginFrame(Color(0, 0, 0.1f, 1));
        backend->Submit(list);
        std::string file = (dir / (std::string(path.Name) + ".png")).string();
        ASSERT_TRUE(backend->SaveScreenshot(file));
        backend->EndFrame();
        EXPECT_EQ(backend->DrawCalls(), path.DrawCalls) << path.Name;
        SDL_Surface* loaded = IMG_Load(file.c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* px = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        std::vector<Uint32> pixels(200 * 100);
        // Row by row, because a surface row may be longer than 200 * 4 bytes; the padding would
        // shift the pixels and upset the comparison.
        for (int y = 0; y < 100; ++y)
            std::memcpy(&pixels[y * 200], static_cast<Uint8*>(px->pixels) + y * px->pitch, 200 * 4);
        SDL_FreeSurface(px);
        pictures.push_back(std::move(pixels));
    }
    fs::remove_all(dir);
    EXPECT_TRUE(pictures[0] == pictures[1]);
    // Ours: the same picture but for pixels along the edges of shapes and gradient rounding.
    int far = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i) {
        auto* a = reinterpret_cast<const Uint8*>(&pictures[0][i]);
        auto* b = reinterpret_cast<const Uint8*>(&pictures[2][i]);
        // The largest difference among red, green and blue decides; alpha is left out. Fewer than
        // 400 of the 20000 pixels, two percent, may be off by more than 12.
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[c] - b[c]));
        if (d > 12) ++far;
    }
    EXPECT_LT(far, 200 * 100 / 50) << far << " pixels differ";
    // The unbatched picture equals the first, so these two cover all three.
    for (const auto& picture : {pictures[0], pictures[2]}) {
        // The translucent circle blends with what lies below rather than replacing it.
        auto rgba = [&](int x, int y) { return reinterpret_cast<const Uint8*>(&picture[y * 200 + x]); };
        // Half white over the red circle: green is (0.3 + 1) / 2 = 0.65, about 166. Unblended it
        // would be 255, and without the translucent circle about 77.
        const Uint8* mixed = rgba(60, 50);
        EXPECT_GT(mixed[0], 200);
        EXPECT_GT(mixed[1], 100);
        EXPECT_LT(mixed[1], 200);
        // The glow adds 0.8 of full red to a background without red, about 204 at the centre.
        EXPECT_GT(rgba(150, 50)[0], 150);  // the additive glow shows
        // The 20 pixel square shows each texture cell 10 pixels wide, so x = 175 and 185 fall in
        // the middle of the two upper cells.
        EXPECT_EQ(rgba(175, 75)[0], 255);  // the texture's white and dark cells
        EXPECT_EQ(rgba(185, 75)[0], 40);
    }
}

TEST(SdlWindowWithoutDisplay, SaysToUseHeadlessOrXvfb) {
    std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string savedWayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    // Both must go: SDL could otherwise open the window on the desktop the tests run from, by X11
    // or by Wayland.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (std::getenv("SDL_VIDEODRIVER")) GTEST_SKIP() << "a video driver is forced";
    std::string error;
    EXPECT_EQ(SdlWindow::Open({}, &error), nullptr);
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
    EXPECT_NE(error.find("xvfb"), std::string::npos) << error;
    if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
    if (!savedWayland.empty()) setenv("WAYLAND_DISPLAY", savedWayland.c_str(), 1);
}

}  // namespace
}  // namespace deckstar
