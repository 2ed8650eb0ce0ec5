// Plays the recorded playthrough headless and writes each of its screens
// whole, to look at them as a player would (kUsage below lists the
// arguments).

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ImageFixtures.h"
#include "tests/support/ToolArguments.h"
#include "tests/support/playthrough/PlayScript.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace
{

const char* const kUsage =
    "Usage: playthrough_screens <output folder> [<width>x<height> [window|full|wide [script]]]\n"
    "Plays the recorded playthrough (or script) headless and writes each of its\n"
    "screens whole into the folder as PNG.\n"
    "  <width>x<height>  the screen, default 1280x800\n"
    "  wide    full screen with wide screen on, the desktop the same size (default)\n"
    "  full    full screen without wide screen\n"
    "  window  a window of that size on a 1920 x 1080 desktop\n"
    "  -h, --help  show this text\n";

} // namespace

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments("playthrough_screens", kUsage);
    if (const std::optional<int> status = arguments.Parse(argc, argv, 1, 4))
        return *status;
    const std::vector<std::string>& operands = arguments.Operands();
    const std::filesystem::path output = operands[0];
    TestSupport::PlaythroughDriver::Options options;
    options.width = 1280;
    options.height = 800;
    // The size is split at the first 'x'. "1920x1080" yields 1920 and 1080. A string with no 'x'
    // leaves the height empty and fails.
    if (operands.size() >= 2)
    {
        const std::string& size = operands[1];
        const std::size_t cross = size.find('x');
        const std::optional<std::uint64_t> width =
            TestSupport::ToolArguments::Number(size.substr(0, cross), 64, 8192);
        const std::optional<std::uint64_t> height =
            cross == std::string::npos
                ? std::nullopt
                : TestSupport::ToolArguments::Number(size.substr(cross + 1), 64, 8192);
        if (!width || !height)
            return arguments.Fail("no size in \"" + size + "\"");
        options.width = static_cast<std::uint32_t>(*width);
        options.height = static_cast<std::uint32_t>(*height);
    }
    // Mode selects the options: "window" turns both off, "full" sets full screen only, and "wide"
    // (the default) sets both.
    const std::string mode = operands.size() >= 3 ? operands[2] : "wide";
    if (mode != "wide" && mode != "full" && mode != "window")
        return arguments.Fail("no mode \"" + mode + "\"");
    options.fullScreen = mode != "window";
    options.wideScreen = mode == "wide";
    const std::filesystem::path scriptFile =
        operands.size() == 4 ? std::filesystem::path(operands[3])
                             : std::filesystem::path(QM_PLAYTHROUGH_FOLDER) / "lantern_yard.play";
    if (!std::filesystem::is_regular_file(scriptFile))
        return arguments.Fail("no script " + scriptFile.string());
    // A window keeps the larger desktop, so it fits the work area.
    if (options.fullScreen)
    {
        options.desktopWidth = options.width;
        options.desktopHeight = options.height;
    }
    try
    {
        // The script is read before the folder is created, so an unreadable script leaves no empty
        // folder behind.
        const TestSupport::PlayScript script = TestSupport::PlayScript::Read(scriptFile);
        std::filesystem::create_directories(output);
        TestSupport::PlaythroughDriver driver(options);
        // The content always comes from the sample folder. Only the script can be chosen.
        driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
        driver.Start();
        // Play hands over each screen by name. Each one is written as name.png, which replaces a
        // file of the same name from an earlier run.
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
        // Any std::exception thrown while playing stops the tool with status 1. Screens written
        // before the exception stay in the folder.
        std::fprintf(stderr, "playthrough_screens: %s\n", error.what());
        return 1;
    }
    return 0;
}
