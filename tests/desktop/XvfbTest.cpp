// The windowed host under a virtual X server: the window opens, and a mouse click made by xdotool
// reaches the game as a touch at the expected point. Skipped when Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>

#include "XKeymap.h"

namespace {

namespace fs = std::filesystem;

bool onPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts a command in the background with `env` added; returns its pid.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
            const fs::path& output) {
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& [k, v] : env) {
            if (v.empty())
                unsetenv(k.c_str());
            else
                setenv(k.c_str(), v.c_str(), 1);
        }
        FILE* out = std::fopen(output.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// A window's place and size on the screen, as the X server has it.
struct Geometry {
    int x = -1, y = -1, w = -1, h = -1;
    bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Geometry& g) {
    return o << g.w << "x" << g.h << " at " << g.x << "," << g.y;
}

// Polls until `done` holds, at most `tries` times 20 ms: a ceiling for a stalled machine only.
bool waitUntil(const std::function<bool()>& done, int tries = 3000) {
    for (int i = 0; i < tries; ++i) {
        if (done()) return true;
        usleep(20'000);
    }
    return done();
}

// The X server's screen as Xvfb keeps it in its -fbdir file (XWD: a big-endian header, then the
// colour map, then the rows of pixels).
class ScreenFile {
public:
    explicit ScreenFile(const fs::path& file) : data_(readAll(file)) {
        if (data_.size() < 100) return;
        auto field = [&](int i) {
            const auto* b = reinterpret_cast<const unsigned char*>(data_.data()) + 4 * i;
            return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
        };
        if (field(2) != 2 || field(11) != 32) return;  // 32-bit pixels of a ZPixmap only
        width_ = static_cast<int>(field(4));
        height_ = static_cast<int>(field(5));
        lsbFirst_ = field(7) == 0;
        pitch_ = field(12);
        masks_[0] = field(14), masks_[1] = field(15), masks_[2] = field(16);
        start_ = field(0) + field(19) * 12;
        if (start_ + std::size_t{pitch_} * height_ > data_.size()) width_ = height_ = 0;
    }
    bool ok() const { return width_ > 0 && height_ > 0; }
    // "r,g,b" of a pixel, or "none" outside the screen.
    std::string rgb(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return "none";
        const auto* b =
            reinterpret_cast<const unsigned char*>(data_.data()) + start_ + std::size_t{pitch_} * y + 4 * x;
        const std::uint32_t v =
            lsbFirst_
                ? std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0]
                : std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3];
        std::string text;
        for (std::uint32_t mask : masks_) {
            int shift = 0;
            while (mask && !(mask >> shift & 1)) ++shift;
            text += (text.empty() ? "" : ",") + std::to_string((v & mask) >> shift);
        }
        return text;
    }

private:
    std::string data_;
    int width_ = 0, height_ = 0;
    bool lsbFirst_ = true;
    std::uint32_t pitch_ = 0;
    std::uint32_t masks_[3] = {};
    std::size_t start_ = 0;
};

// A virtual X server of its own with no window manager (display number from the pid, so parallel
// runs do not meet), its screen kept in a file (XWD) that shows what is on it at any moment.
class BareXServer : public ::testing::Test {
protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        dir = fs::temp_directory_path() / ("tessel-xvfb-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        int display = 200 + ::getpid() % 500;
        while (fs::exists("/tmp/.X" + std::to_string(display) + "-lock")) ++display;  // taken by another run
        name = ":" + std::to_string(display);
        server = spawn(
            {"Xvfb", name, "-screen", "0", std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24",
             "-nolisten", "tcp", "-fbdir", dir.string()},
            {}, dir / "xvfb.txt");
        ASSERT_GT(server, 0);
        const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
        for (int i = 0; i < 500 && !fs::exists(socket); ++i) usleep(20'000);  // waits for start-up only
        if (!fs::exists(socket)) {
            stop(server);
            server = 0;
            GTEST_SKIP() << "Xvfb did not start: " << readAll(dir / "xvfb.txt");
        }
    }
    void TearDown() override {
        if (game > 0) stop(game);
        if (server > 0) stop(server);
        if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
    }
    static void stop(pid_t pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    // Runs an X client against this server; whether it succeeded, with what it printed in *out.
    bool x(const std::string& command, std::string* out = nullptr) const {
        FILE* p = popen(("DISPLAY=" + name + " timeout 120 " + command + " 2>/dev/null").c_str(), "r");
        if (!p) return false;
        std::string text;
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) text += buf;
        if (out) *out = text;
        return pclose(p) == 0;
    }
    static constexpr int kScreenW = 1024, kScreenH = 768;
    fs::path dir;
    std::string name;
    pid_t server = 0;
    pid_t game = 0;  // stopped on the way out unless the test has reaped it
};

// Both window renderers: SDL's software renderer (what auto takes here) and the engine's GLES2
// renderer in an SDL-made GLES2 context (on Mesa's llvmpipe under Xvfb).
class BareXServerDrawnBy : public BareXServer, public ::testing::WithParamInterface<const char*> {
protected:
    std::string expectedRendererLine() const {
        return std::string(GetParam()) == "gl" ? "renderer: GLES2 on " : "renderer: software, because";
    }
    // The game's environment. Mesa's GLX path leaks a few hundred bytes on its own (a bare SDL
    // window with a GLES2 context does too, from frames the leak checker cannot name), so the
    // leak check is off for the GL runs; the address checks stay on.
    std::vector<std::pair<std::string, std::string>> gameEnvironment() const {
        std::vector<std::pair<std::string, std::string>> env = {
            {"DISPLAY", name}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}};
        if (std::string(GetParam()) == "gl") env.emplace_back("ASAN_OPTIONS", "detect_leaks=0");
        return env;
    }
};

TEST_P(BareXServerDrawnBy, AClickReachesTheSceneAsATouchAtTheRightPoint) {
    fs::path shot = dir / "window.png";
    game = spawn(
        {TESSEL_PROBE, "--assets", dir.string(), "--window", "320x480", "--frames", "36000", "--data-dir",
         (dir / "data").string(), "--screenshot", shot.string(), "--renderer", GetParam()},
        gameEnvironment(), dir / "game.txt");
    ASSERT_GT(game, 0);
    std::string click = "DISPLAY=" + name +
                        " timeout 120 xdotool search --sync --name '^Tessel$' mousemove --window %1 80 120 "
                        "click 1 >" +
                        (dir / "xdotool.txt").string() + " 2>&1";
    // The window may exist before it takes input: click until the probe has seen a touch (it
    // quits then), at most 50 times. This waits for readiness; nothing is judged by time: the
    // ceilings (10 minutes of frames, 2 minutes per xdotool search) only matter on a stalled machine.
    int clicked = -1, status = 0;
    bool exited = false;
    for (int attempt = 0; attempt < 50 && !exited; ++attempt) {
        int result = std::system(click.c_str());
        if (clicked != 0) clicked = result;
        for (int i = 0; i < 20 && !exited; ++i) {
            exited = waitpid(game, &status, WNOHANG) == game;
            if (!exited) usleep(20'000);
        }
    }
    if (!exited) {
        kill(game, SIGTERM);
        waitpid(game, &status, 0);
    }
    game = 0;
    std::string log = readAll(dir / "game.txt");
    EXPECT_EQ(clicked, 0) << readAll(dir / "xdotool.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
    EXPECT_NE(log.find(expectedRendererLine()), std::string::npos) << log;
    // Window point (80, 120) from the top-left of a 320 x 480 window is engine point (80, 360).
    EXPECT_NE(log.find("probe: began 80 360"), std::string::npos) << log;
    EXPECT_NE(log.find("probe: ended 80 360"), std::string::npos) << log;
    EXPECT_NE(log.find("probe: began-design 160 720"), std::string::npos) << log;
    SDL_Surface* s = IMG_Load(shot.c_str());
    ASSERT_TRUE(s) << "no screenshot: " << log;
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 480);
    // The probe's backdrop colour fills the window.
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(*static_cast<Uint32*>(s->pixels), s->format, &r, &g, &b);
    EXPECT_EQ(r, 40);
    EXPECT_EQ(g, 90);
    EXPECT_EQ(b, 160);
    SDL_FreeSurface(s);
}

// Without a window manager nobody honours a request for full screen: F11 must lay the window over
// the display by itself, draw the frame scaled in the display's middle with the bands beside it,
// map clicks there, and give the window its place and size back on the second F11.
TEST_P(BareXServerDrawnBy, F11CoversTheDisplayWithoutAWindowManagerAndTheSecondGivesTheWindowBack) {
    game = spawn({TESSEL_PROBE, "--stay", "--assets", dir.string(), "--window", "320x480", "--frames",
                  "36000", "--data-dir", (dir / "data").string(), "--renderer", GetParam()},
                 gameEnvironment(), dir / "game.txt");
    ASSERT_GT(game, 0);
    auto gameLog = [&] { return readAll(dir / "game.txt"); };
    auto logged = [&](const std::string& line) { return gameLog().find(line) != std::string::npos; };
    // The loop runs once the first frame is shown: keys sent from then on are handled.
    EXPECT_TRUE(waitUntil([&] { return logged("desktop: first frame shown"); })) << gameLog();
    std::string window;
    EXPECT_TRUE(x("xdotool search --sync --onlyvisible --name '^Tessel$'", &window));
    window = window.substr(0, window.find('\n'));
    auto geometry = [&] {
        Geometry g;
        std::string text;
        if (!x("xdotool getwindowgeometry --shell " + window, &text)) return g;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq);
            const int value = std::atoi(line.c_str() + eq + 1);
            if (key == "X") g.x = value;
            if (key == "Y") g.y = value;
            if (key == "WIDTH") g.w = value;
            if (key == "HEIGHT") g.h = value;
        }
        return g;
    };
    const Geometry windowed = geometry();
    EXPECT_EQ(windowed.w, 320);
    EXPECT_EQ(windowed.h, 480);

    // With no manager the keys go to the window under the pointer.
    EXPECT_TRUE(x("xdotool mousemove --window " + window + " 10 10 key F11"));
    const Geometry display{0, 0, kScreenW, kScreenH};
    Geometry seen;
    ASSERT_TRUE(waitUntil([&] { return (seen = geometry()) == display; }))
        << "the window stayed " << seen << "\n"
        << gameLog();

    // The frame, scaled to the display's height, in its middle; the probe draws nothing beside it.
    const std::string frame = "40,90,160", band = "0,0,0";
    const int frameW = 320 * kScreenH / 480, left = (kScreenW - frameW) / 2, mid = kScreenH / 2;
    const std::vector<std::pair<int, int>> framePoints = {{kScreenW / 2, mid},
                                                          {left + 4, mid},
                                                          {left + frameW - 5, mid},
                                                          {kScreenW / 2, 4},
                                                          {kScreenW / 2, kScreenH - 5}};
    const std::vector<std::pair<int, int>> bandPoints = {
        {left - 5, mid}, {left + frameW + 4, mid}, {4, 4}, {kScreenW - 5, kScreenH - 5}};
    std::string picture;
    auto showsTheFrameInTheMiddle = [&] {
        const ScreenFile screen(dir / "Xvfb_screen0");
        bool ok = screen.ok();
        picture.clear();
        for (const auto& [px, py] : framePoints) {
            picture += " " + screen.rgb(px, py);
            ok = ok && screen.rgb(px, py) == frame;
        }
        for (const auto& [px, py] : bandPoints) {
            picture += " " + screen.rgb(px, py);
            ok = ok && screen.rgb(px, py) == band;
        }
        return ok;
    };
    EXPECT_TRUE(waitUntil(showsTheFrameInTheMiddle)) << "the screen shows" << picture;

    EXPECT_TRUE(
        x("xdotool mousemove " + std::to_string(kScreenW / 2) + " " + std::to_string(mid) + " click 1"));
    EXPECT_TRUE(waitUntil([&] { return logged("probe: ended 160 240"); })) << gameLog();
    EXPECT_TRUE(logged("probe: began 160 240")) << gameLog();

    EXPECT_TRUE(x("xdotool key F11"));
    EXPECT_TRUE(waitUntil([&] { return (seen = geometry()) == windowed; }))
        << "back from full screen the window is " << seen << ", was " << windowed;

    kill(game, SIGTERM);
    int status = -1;
    waitpid(game, &status, 0);
    game = 0;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << gameLog();
    EXPECT_TRUE(logged(expectedRendererLine())) << gameLog();
}

INSTANTIATE_TEST_SUITE_P(Renderers, BareXServerDrawnBy, ::testing::Values("software", "gl"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

#ifdef TESSEL_EXECUTABLE
// Typing under X: the keyboard's own text (here Hangul that xdotool types through remapped keys)
// reaches the options' name row through SDL's text input and is kept in the settings file, as
// Python's plistlib reads it. Keys typed as text type once (the "a" pressed as a key).
TEST_F(BareXServer, ANameTypedAtTheKeyboardInAnyScriptIsKept) {
    game =
        spawn({TESSEL_EXECUTABLE, "--offline", "--start", "options", "--data-dir", (dir / "data").string()},
              {{"DISPLAY", name}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}, dir / "game.txt");
    ASSERT_GT(game, 0);
    auto gameLog = [&] { return readAll(dir / "game.txt"); };
    ASSERT_TRUE(waitUntil([&] { return gameLog().find("desktop: first frame shown") != std::string::npos; }))
        << gameLog();
    std::string window;
    ASSERT_TRUE(x("xdotool search --sync --onlyvisible --name '^Tessel$'", &window));
    window = window.substr(0, window.find('\n'));
    // Hangul has no keys on this server's map: bound for good, xdotool types them as they are.
    ASSERT_TRUE(xtest::bindCharacters(name, U"민수"));
    // Down and Up reach the name row, Return starts typing; sixteen backspaces clear the account's name.
    std::string keys = "xdotool key --window " + window + " Down Up Return";
    for (int i = 0; i < 16; ++i) keys += " BackSpace";
    EXPECT_TRUE(x(keys));
    EXPECT_TRUE(x("xdotool type --window " + window + " '민수 Kim'"));
    EXPECT_TRUE(x("xdotool key --window " + window + " a Return"));
    const fs::path settings = dir / "data" / "settings.plist";
    EXPECT_TRUE(waitUntil([&] { return readAll(settings).find("Kima") != std::string::npos; }))
        << readAll(settings) << gameLog();
    stop(game);
    game = 0;
    std::ofstream(dir / "read.py") << "import plistlib, sys\n"
                                      "with open(sys.argv[1], 'rb') as f:\n"
                                      "    print(plistlib.load(f).get('USER_DEF_PLAYER_NAME', '<none>'))\n";
    std::string out;
    if (FILE* p = popen(("/usr/bin/python3 " + (dir / "read.py").string() + " " + settings.string()).c_str(),
                        "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    EXPECT_EQ(out, "민수 Kima\n") << gameLog();
}
#endif
