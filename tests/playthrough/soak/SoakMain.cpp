// The soak run of the game, outside CI (scripts/soak runs it):
//   playthrough_soak [--minutes M] [--seed S] [--frames N] [--events FILE]
//                    [--keep FOLDER] [--content FOLDER]
// Random input over the sample content until M wall minutes (default 60) or
// N frames have passed. The seed (random unless given) is printed first: the
// same seed replays the same input, and --frames stops a replay at a frame.
// Exit status 0 after a healthy run, 1 after a failure, 2 for bad arguments.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>

#include "tests/playthrough/soak/SoakRun.h"

namespace
{

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s [--minutes M] [--seed S] [--frames N] [--events FILE] "
                 "[--keep FOLDER] [--content FOLDER]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    Soak::SoakRun::Options options;
    options.content = QM_SAMPLE_FOLDER;
    options.seed = std::random_device()();
    bool minutesGiven = false;
    try
    {
        for (int i = 1; i < argc; ++i)
        {
            const std::string name = argv[i];
            if (i + 1 >= argc)
                return Usage(argv[0]);
            const std::string value = argv[++i];
            if (name == "--minutes")
            {
                options.minutes = std::stod(value);
                minutesGiven = true;
            }
            else if (name == "--seed")
                options.seed = std::stoull(value);
            else if (name == "--frames")
                options.frames = std::stoull(value);
            else if (name == "--events")
                options.eventsFile = value;
            else if (name == "--keep")
                options.keepFolder = value;
            else if (name == "--content")
                options.content = value;
            else
                return Usage(argv[0]);
        }
    }
    catch (const std::exception&)
    {
        return Usage(argv[0]);
    }
    // A number of frames alone is the only limit.
    if (options.frames != 0 && !minutesGiven)
        options.minutes = 0.0;

    std::printf("soak: seed %llu (replay: --seed %llu)\n",
                static_cast<unsigned long long>(options.seed),
                static_cast<unsigned long long>(options.seed));
    std::fflush(stdout);
    Soak::SoakRun run(options);
    std::string failure;
    try
    {
        run.Run();
    }
    catch (const Soak::SoakFailure& error)
    {
        failure = error.what();
    }
    catch (const std::exception& error)
    {
        failure = std::string("an exception escaped the game: ") + error.what();
    }
    catch (...)
    {
        failure = "an unknown exception escaped the game";
    }
    if (!failure.empty())
    {
        std::fprintf(stderr, "soak: the last input:\n%s", run.RecentEvents().c_str());
        std::fprintf(stderr, "soak: FAILED: %s\nsoak: %s\n", failure.c_str(),
                     run.Summary().c_str());
        return 1;
    }
    std::printf("soak: passed: %s\n", run.Summary().c_str());
    return 0;
}
