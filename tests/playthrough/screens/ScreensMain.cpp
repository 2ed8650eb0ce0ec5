// Plays the recorded playthrough headless and writes each of its screens
// whole, to look at them as a player would:
//   playthrough_screens <output folder> [<width>x<height> [window|full|wide [script]]]
// The default is 1280x800 full screen with wide screen on, the desktop the
// same size; "window" starts windowed at that size on a 1920 x 1080
// desktop, "full" full screen without wide screen.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ImageFixtures.h"
#include "tests/support/playthrough/PlayScript.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 5)
    {
        std::fprintf(stderr,
                     "usage: %s <output folder> [<width>x<height> [window|full|wide [script]]]\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    TestSupport::PlaythroughDriver::Options options;
    options.width = 1280;
    options.height = 800;
    options.fullScreen = true;
    options.wideScreen = true;
    options.halfScreenshots = false;
    if (argc >= 3 && std::sscanf(argv[2], "%ux%u", &options.width, &options.height) != 2)
    {
        std::fprintf(stderr, "playthrough_screens: no size in \"%s\"\n", argv[2]);
        return 2;
    }
    const std::string mode = argc >= 4 ? argv[3] : "wide";
    options.fullScreen = mode != "window";
    options.wideScreen = mode == "wide";
    // A window keeps the larger desktop, so it fits the work area.
    if (options.fullScreen)
    {
        options.desktopWidth = options.width;
        options.desktopHeight = options.height;
    }
    try
    {
        std::filesystem::create_directories(output);
        TestSupport::PlaythroughDriver driver(options);
        driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
        driver.Start();
        const TestSupport::PlayScript script = TestSupport::PlayScript::Read(
            argc == 5 ? std::filesystem::path(argv[4])
                      : std::filesystem::path(QM_PLAYTHROUGH_FOLDER) / "lantern_yard.play");
        driver.Play(script,
                    [&output](const std::string& name, const TestSupport::Picture& picture)
                    {
                        const TestSupport::Bytes png = TestSupport::MakePng(picture, 6);
                        std::ofstream(output / (name + ".png"), std::ios::binary)
                            .write(reinterpret_cast<const char*>(png.data()),
                                   static_cast<std::streamsize>(png.size()));
                        std::printf("%s: %ux%u\n", name.c_str(), picture.width, picture.height);
                    });
        driver.Stop();
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "playthrough_screens: %s\n", error.what());
        return 1;
    }
    return 0;
}
