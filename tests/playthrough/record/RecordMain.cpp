// Records a human's play of the game in the playthrough form:
//   playthrough_record <output.play> [content folder]
// The game starts from its logos for a new player, in a real window at
// 1024 x 768, on the real clock, over a copy of the content; the recording
// ends when the game does. Check the gates it chose before committing one.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "engine/core/Config.h"
#include "tests/support/playthrough/PlayRecorder.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: %s <output.play> [content folder]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path output = argv[1];
    const std::filesystem::path content =
        argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(QM_SAMPLE_FOLDER);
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
