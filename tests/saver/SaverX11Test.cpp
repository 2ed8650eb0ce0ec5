#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/x11/XServer.h"

// After GoogleTest: Xlib's macros (None, Bool, Status) would break its headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// The preview drawn into another program's X11 window (a host made here, as
// the system's preview or xscreensaver make theirs), on a private Xvfb
// server. Skipped when Xvfb is not installed.

using TestSupport::Spawn;
using TestSupport::WaitFor;
using TestSupport::XServer;

namespace
{

using Clock = std::chrono::steady_clock;

// A 152 x 112 window of "another program".
Window MakeHost(Display* display)
{
    const int screen = DefaultScreen(display);
    Window host = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10, 152, 112, 0,
                                      BlackPixel(display, screen), BlackPixel(display, screen));
    XMapWindow(display, host);
    XSync(display, False);
    return host;
}

// Pixels of the host that are not black.
int LitPixels(Display* display, Window host)
{
    XImage* image = XGetImage(display, host, 0, 0, 152, 112, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    int lit = 0;
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 152; ++x)
            lit += (XGetPixel(image, x, y) & 0xFFFFFF) != 0 ? 1 : 0;
    XDestroyImage(image);
    return lit;
}

struct Case
{
    const char* name;
    std::vector<std::string> arguments;
    bool throughEnvironment;
};

} // namespace

TEST(SaverX11, PreviewDrawsIntoTheHostAndEndsWithItsWindow)
{
    XServer server(640, 480);
    if (server.Get() == nullptr)
        GTEST_SKIP() << "no Xvfb";
    for (const Case& c : {Case{"-p", {"-p"}, false}, Case{"-root", {"-root"}, true}})
    {
        SCOPED_TRACE(c.name);
        Display* display = server.Get();
        const Window host = MakeHost(display);
        const std::string id = std::to_string(host);
        std::vector<std::string> arguments = {QM_SAVER_PROGRAM};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = {"DISPLAY=" + server.Name(), "SDL_VIDEODRIVER=x11",
                                                "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0"};
        if (c.throughEnvironment)
            environment.push_back("XSCREENSAVER_WINDOW=" + id);
        else
            arguments.push_back(id);
        TestSupport::TempDir home;
        environment.push_back("XDG_DATA_HOME=" + home.Path().string());
        const pid_t saver = Spawn(arguments, environment);
        ASSERT_GT(saver, 0);

        int lit = 0;
        const auto end = Clock::now() + std::chrono::seconds(60);
        while (lit < 1000 && Clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            lit = LitPixels(display, host);
            int status = 0;
            if (waitpid(saver, &status, WNOHANG) == saver)
                FAIL() << "the saver ended early, status " << WEXITSTATUS(status);
        }
        EXPECT_LE(1000, lit) << "the alley appears in the host's window";

        XDestroyWindow(display, host);
        XSync(display, False);
        // Within 2 s on an idle machine; the sanitizer build's teardown on a
        // loaded one takes longer. The allocator keeps its default options: a
        // frame drawn into the gone window would make the driver allocate
        // from garbage sizes.
        EXPECT_EQ(0, WaitFor(saver, std::chrono::seconds(10)))
            << "a destroyed host ends the preview with 0";
    }
}

TEST(SaverX11, PreviewWithoutX11FailsWithOne)
{
    const pid_t saver = Spawn({QM_SAVER_PROGRAM, "-p", "12345"},
                              {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    ASSERT_GT(saver, 0);
    EXPECT_EQ(1, WaitFor(saver, std::chrono::seconds(60)));
}
