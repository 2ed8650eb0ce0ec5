#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/x11/XServer.h"

// The built game on a private Xvfb server with no window manager (a kiosk, a
// bare remote session): where its picture lands, how it follows the focus,
// and its error box. Skipped when Xvfb is not installed.

using namespace TestSupport;

namespace
{

using Clock = std::chrono::steady_clock;

// The menu's buttons, in the 1024 x 768 picture's pixels (rows top first).
constexpr int kPlayX = 512;
constexpr int kPlayY = 318;
constexpr int kQuitX = 512;
constexpr int kQuitY = 478;
constexpr int kRelaxedX = 262;
constexpr int kRelaxedY = 290;
// A place on the menu's backdrop with nothing to press.
constexpr int kEmptyX = 60;
constexpr int kEmptyY = 60;

class GameX11 : public ::testing::Test
{
protected:
    GameX11()
    {
        std::filesystem::create_directories(m_folder.Path() / "runtime");
        chmod((m_folder.Path() / "runtime").c_str(), 0700);
        // The program beside its own copy of the test content, which starts
        // at the menu with a player made for it.
        const std::filesystem::path sample(QM_SAMPLE_FOLDER);
        std::filesystem::create_directories(Install());
        for (const char* part : {"data", "logos"})
            std::filesystem::copy(sample / part, Install() / part,
                                  std::filesystem::copy_options::recursive);
        m_folder.WriteFile("install/data/ui/skip_menus.txt", "skip\n");
        std::error_code error;
        std::filesystem::create_hard_link(QM_GAME_PROGRAM, Program(), error);
        if (error)
            std::filesystem::copy_file(QM_GAME_PROGRAM, Program());
    }

    ~GameX11() override
    {
        if (m_game > 0)
        {
            kill(m_game, SIGKILL);
            waitpid(m_game, nullptr, 0);
        }
    }

    std::filesystem::path Install() const { return m_folder.Path() / "install"; }
    std::filesystem::path Program() const { return Install() / "quillmora"; }

    void Settings(const std::string& text)
    {
        m_folder.WriteFile("data/Ternwick Games/Quillmora Vostrand Marnith Edition/"
                           "Quillmora Vostrand Marnith Edition.ini",
                           text);
    }

    std::string Log() const
    {
        return ReadWholeFile(m_folder.Path() / "data" / "Ternwick Games" /
                             "Quillmora Vostrand Marnith Edition" /
                             "Quillmora Vostrand Marnith Edition.html");
    }

    std::string Errors() const { return ReadWholeFile(m_folder.Path() / "stderr.txt"); }

    // Starts the game on the server and waits (minutes under the sanitizers)
    // until its menu is drawn.
    bool StartAtTheMenu(const XServer& server)
    {
        const std::string folder = m_folder.Path().string();
        std::filesystem::remove(m_folder.Path() / "data" / "Ternwick Games" /
                                "Quillmora Vostrand Marnith Edition" /
                                "Quillmora Vostrand Marnith Edition.html");
        m_game = Spawn({Program().string()},
                       {"DISPLAY=" + server.Name(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                        "LP_NUM_THREADS=0", "XDG_DATA_HOME=" + folder + "/data",
                        "XDG_CONFIG_HOME=" + folder + "/config",
                        "XDG_RUNTIME_DIR=" + folder + "/runtime"},
                       folder + "/stderr.txt");
        if (!Until([&] { return Log().find("Main menu shown") != std::string::npos; }, 120))
            return false;
        // The menu fades in from black.
        if (!Until(
                [&]
                {
                    const ScreenPicture screen = server.Screen();
                    return screen.At(screen.width / 2, screen.height / 2) != 0;
                },
                60))
            return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return true;
    }

    // Whether the condition came true within the seconds; false at once when
    // the game has ended.
    template <typename Condition>
    bool Until(Condition condition, int seconds)
    {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end)
        {
            if (condition())
                return true;
            if (!Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    bool Running()
    {
        if (m_game <= 0)
            return false;
        int status = 0;
        if (waitpid(m_game, &status, WNOHANG) != m_game)
            return true;
        m_ended = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        m_game = -1;
        return false;
    }

    // The exit status within the time, -1 when the game is still running
    // then (it is killed), -2 for a death by signal.
    int Ended(std::chrono::milliseconds limit)
    {
        if (m_game > 0)
        {
            m_ended = WaitFor(m_game, limit);
            m_game = -1;
        }
        return m_ended;
    }

    TempDir m_folder;
    pid_t m_game = -1;
    int m_ended = -1;
};

// The game's window: the only one mapped while nothing else is shown.
ScreenWindow GameWindow(const XServer& server)
{
    const std::vector<ScreenWindow> windows = server.MappedWindows();
    return windows.size() == 1 ? windows.front() : ScreenWindow{};
}

// Unlit pixels along the rectangle's edges, one pixel inside it.
int DarkPixelsAlongTheEdges(const ScreenPicture& screen, const ScreenWindow& area)
{
    int dark = 0;
    const int right = area.x + area.width - 2;
    const int bottom = area.y + area.height - 2;
    for (int x = area.x + 1; x <= right; x += 4)
        dark += (screen.At(x, area.y + 1) == 0 ? 1 : 0) + (screen.At(x, bottom) == 0 ? 1 : 0);
    for (int y = area.y + 1; y <= bottom; y += 4)
        dark += (screen.At(area.x + 1, y) == 0 ? 1 : 0) + (screen.At(right, y) == 0 ? 1 : 0);
    return dark;
}

bool SamePictures(const ScreenPicture& first, const ScreenPicture& second)
{
    return first.pixels == second.pixels;
}

} // namespace

TEST_F(GameX11, ThePictureFillsTheDisplayInFullScreenAndTheClientAreaOfAWindow)
{
    struct Case
    {
        const char* name;
        const char* settings;
        bool goneWindowManager;
        ScreenWindow expected;
    };
    // A 4:3 display larger than the 1024 x 768 picture: full screen has no
    // bars, and a window sits centred in it.
    const Case cases[] = {
        {"full screen", "", false, {0, 0, 0, 1280, 960}},
        {"window", "v_fullscreen 0\nv_widescreen 0\n", false, {0, 128, 96, 1024, 768}},
        {"full screen after a window manager has gone", "", true, {0, 0, 0, 1280, 960}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XServer server(1280, 960);
        if (server.Get() == nullptr)
            GTEST_SKIP() << "no Xvfb";
        if (c.goneWindowManager)
            server.LeaveGoneWindowManagerNote();
        Settings(c.settings);
        ASSERT_TRUE(StartAtTheMenu(server)) << Errors();

        const ScreenWindow window = GameWindow(server);
        EXPECT_EQ(c.expected.x, window.x);
        EXPECT_EQ(c.expected.y, window.y);
        EXPECT_EQ(c.expected.width, window.width);
        EXPECT_EQ(c.expected.height, window.height);
        // The menu's backdrop reaches every edge of the area: nothing is
        // cut off on the right or at the bottom.
        const ScreenPicture screen = server.Screen();
        EXPECT_EQ(0, DarkPixelsAlongTheEdges(screen, c.expected));
        if (c.expected.x > 0)
        {
            // Nothing is drawn beside the window.
            EXPECT_EQ(0u, screen.At(c.expected.x - 4, 480));
            EXPECT_EQ(0u, screen.At(c.expected.x + c.expected.width + 4, 480));
        }

        kill(m_game, SIGTERM);
        EXPECT_EQ(0, Ended(std::chrono::seconds(30)));
    }
}

// With no window manager, the focus comes back from the other client or, as
// a player can give it, by a click in the game's window.
TEST_F(GameX11, AnotherClientTakingTheFocusPausesTheGameUntilItIsGivenBackOrClicked)
{
    XServer server(1024, 768);
    if (server.Get() == nullptr)
        GTEST_SKIP() << "no Xvfb";
    ASSERT_TRUE(StartAtTheMenu(server)) << Errors();
    const ScreenWindow game = GameWindow(server);
    ASSERT_NE(0u, game.id);
    ASSERT_EQ(game.id, server.Focus());

    for (const bool click : {false, true})
    {
        SCOPED_TRACE(click ? "a click in the window" : "given back");
        server.TakeFocus();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        // Inactive: no frame is drawn, so the snow stands still.
        const ScreenPicture before = server.Screen();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_TRUE(SamePictures(before, server.Screen()));
        ASSERT_TRUE(Running());

        if (click)
            server.Click(game.id, kEmptyX, kEmptyY);
        else
            server.FocusTo(game.id);
        EXPECT_TRUE(Until([&] { return server.Focus() == game.id; }, 10));
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const ScreenPicture after = server.Screen();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_FALSE(SamePictures(after, server.Screen())) << "the snow falls again";
    }
    server.Click(game.id, kQuitX, kQuitY);
    EXPECT_EQ(0, Ended(std::chrono::seconds(30)));
}

// A broken scene in the first place: Play ends in a fatal error, its box on
// top of the game, the text once on stderr, and status 1 whether the player
// answers the box or a termination signal comes while it is open.
TEST_F(GameX11, AFatalErrorInPlayShowsItsBoxOnTopAndEndsWithOne)
{
    for (const bool signalled : {false, true})
    {
        SCOPED_TRACE(signalled ? "SIGTERM" : "answered");
        XServer server(1024, 768);
        if (server.Get() == nullptr)
            GTEST_SKIP() << "no Xvfb";
        m_folder.WriteFile("install/data/scenes/yard/yard.xml", "<scene><layers>");
        ASSERT_TRUE(StartAtTheMenu(server)) << Errors();
        const ScreenWindow game = GameWindow(server);
        ASSERT_NE(0u, game.id);

        server.Click(game.id, kPlayX, kPlayY);
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // A new player chooses the difficulty first.
        server.Click(game.id, kRelaxedX, kRelaxedY);
        ASSERT_TRUE(Until([&] { return !Errors().empty(); }, 120)) << Log();
        // The game's window is out of the way: the box is all there is.
        ASSERT_TRUE(Until(
            [&]
            {
                const std::vector<ScreenWindow> windows = server.MappedWindows();
                return windows.size() == 1 && windows.front().id != game.id;
            },
            30))
            << "status " << Ended(std::chrono::milliseconds(1)) << ": " << Errors();
        const ScreenWindow box = server.MappedWindows().back();
        EXPECT_LT(box.width, 1024);

        if (signalled)
        {
            // Within a second in the optimised build; the sanitizer build's
            // teardown on a loaded machine takes many more. A box that kept
            // the game waiting would show here as -1.
            kill(m_game, SIGTERM);
            EXPECT_EQ(1, Ended(std::chrono::seconds(30)));
        }
        else
        {
            server.PressReturn(box.id);
            EXPECT_EQ(1, Ended(std::chrono::seconds(30)));
        }
        const std::string errors = Errors();
        EXPECT_EQ(1, std::count(errors.begin(), errors.end(), '\n')) << errors;
        EXPECT_EQ(0u, errors.find("Fatal Error: ")) << errors;
        EXPECT_NE(std::string::npos, errors.find("yard.xml")) << errors;
    }
}
