// The windowed host under a virtual X server: the window opens, and a mouse click made by xdotool
// reaches the game as a touch at the expected point. Skipped when Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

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

TEST(WindowedHost, AClickUnderXvfbReachesTheSceneAsATouchAtTheRightPoint) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    fs::path dir = fs::temp_directory_path() / ("tessel-xvfb-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A display number of our own, so parallel runs do not meet.
    int display = 200 + ::getpid() % 500;
    std::string name = ":" + std::to_string(display);
    pid_t server =
        spawn({"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, dir / "xvfb.txt");
    ASSERT_GT(server, 0);
    fs::path socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 500 && !fs::exists(socket); ++i) usleep(20'000);  // waits for start-up only
    if (!fs::exists(socket)) {
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
        GTEST_SKIP() << "Xvfb did not start: " << readAll(dir / "xvfb.txt");
    }

    fs::path shot = dir / "window.png";
    pid_t game =
        spawn({TESSEL_PROBE, "--window", "320x480", "--frames", "36000", "--data-dir",
               (dir / "data").string(), "--screenshot", shot.string()},
              {{"DISPLAY", name}, {"SDL_VIDEODRIVER", ""}, {"SDL_AUDIODRIVER", "dummy"}}, dir / "game.txt");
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
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::string log = readAll(dir / "game.txt");
    EXPECT_EQ(clicked, 0) << readAll(dir / "xdotool.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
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
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
