// Records a human's play of the game in the playthrough form (kUsage below
// lists the arguments). The game starts from its logos for a new player, in
// a real window at 1024 x 768, on the real clock, over a copy of the content;
// the recording ends when the game does. Check the gates it chose before
// committing one.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/Config.h"
#include "tests/support/ToolArguments.h"
#include "tests/support/playthrough/PlayRecorder.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace
{

const char* const kUsage = "Usage: playthrough_record <output.play> [content folder]\n"
                           "Plays the game from its logos for a new player in a 1024 x 768 window\n"
                           "and writes what the player does into output.play when the game ends.\n"
                           "The content folder defaults to the build's sample content.\n"
                           "  -h, --help  show this text\n";

} // namespace

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments("playthrough_record", kUsage);
    if (const std::optional<int> status = arguments.Parse(argc, argv, 1, 2))
        return *status;
    const std::filesystem::path output = arguments.Operands()[0];
    const std::filesystem::path content = arguments.Operands().size() == 2
                                              ? std::filesystem::path(arguments.Operands()[1])
                                              : std::filesystem::path(QM_SAMPLE_FOLDER);
    if (!std::filesystem::is_directory(content))
        return arguments.Fail("no content folder " + content.string());
    try
    {
        TestSupport::PlaythroughDriver::Options options;
        options.width = 1024;
        options.height = 768;
        options.fakeClock = false;
        options.headless = false;
        TestSupport::PlaythroughDriver driver(options);
        driver.Install(content);
        driver.Start();
        TestSupport::PlayRecorder recorder(driver);
        // The engine's "exit" setting stays on while the game runs.
        driver.AfterEachFrame([&recorder] { recorder.AfterFrame(); });
        do
        {
            driver.Tick();
        } while (ZephraEngine::Config::instance != nullptr &&
                 ZephraEngine::Config::instance->GetBool("exit"));
        recorder.Finish();
        driver.Stop();
        std::ofstream(output, std::ios::binary | std::ios::trunc) << recorder.Text();
        std::printf("recorded %llu frames into %s\n",
                    static_cast<unsigned long long>(driver.GetFrameCount()), output.c_str());
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "record: %s\n", error.what());
        return 1;
    }
    return 0;
}
