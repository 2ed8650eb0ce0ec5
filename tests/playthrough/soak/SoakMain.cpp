// The soak run of the game, outside CI (scripts/soak runs it; kUsage below
// lists the arguments). The same seed replays the same input, and --frames
// stops a replay at a frame. Exit status 0 after a healthy run, 1 after a
// failure, 2 for bad arguments.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <random>
#include <string>

#include "tests/playthrough/soak/SoakRun.h"
#include "tests/support/ToolArguments.h"

namespace
{

// Printed for -h or --help and, by ToolArguments, with argument errors.
const char* const kUsage =
    "Usage: playthrough_soak [--minutes M] [--seed S] [--frames N] [--events FILE]\n"
    "                        [--keep FOLDER] [--content FOLDER]\n"
    "Plays the sample game under seeded random input for M wall minutes\n"
    "(default 60) or N frames; scripts/soak builds and runs it.\n"
    "  --minutes M       wall minutes to play (a decimal number)\n"
    "  --seed S          the random input's seed (printed first; random unless given)\n"
    "  --frames N        stop after N frames (alone: the only limit)\n"
    "  --events FILE     write each frame's input there\n"
    "  --keep FOLDER     keep the game's user folder there after a failure\n"
    "  --content FOLDER  the game's content (default: the build's sample)\n"
    "  -h, --help        show this text\n";

} // namespace

int main(int argc, char** argv)
{
    TestSupport::ToolArguments arguments("playthrough_soak", kUsage);
    // Content defaults to the sample folder set by the build's QM_SAMPLE_FOLDER macro; the *Given
    // flags record whether an option appeared, because an empty value cannot tell that apart.
    std::string minutes, seed, frames, events, keep, content = QM_SAMPLE_FOLDER;
    bool minutesGiven = false, seedGiven = false, framesGiven = false;
    arguments.Value("--minutes", minutes, &minutesGiven);
    arguments.Value("--seed", seed, &seedGiven);
    arguments.Value("--frames", frames, &framesGiven);
    arguments.Value("--events", events);
    arguments.Value("--keep", keep);
    arguments.Value("--content", content);
    // Parse hands back a status when main should end right away, such as after help or a bad
    // argument.
    if (const std::optional<int> status = arguments.Parse(argc, argv, 0, 0))
        return *status;
    Soak::SoakRun::Options options;
    options.content = content;
    options.eventsFile = events;
    options.keepFolder = keep;
    if (minutesGiven)
    {
        char* end = nullptr;
        // strtod reads a decimal value such as "1.5"; `end` marks the first character it did not
        // use.
        options.minutes = std::strtod(minutes.c_str(), &end);
        // This rejects an empty value, trailing text such as "1.5x", and negative numbers; writing
        // `!(x >= 0.0)` also rejects a NaN, which compares false with everything.
        if (minutes.empty() || *end != '\0' || !(options.minutes >= 0.0))
            return arguments.Fail("--minutes: not a number of minutes: \"" + minutes + "\"");
    }
    // A whole number given as the option's value, or the status to end with.
    const auto readCount = [&](const char* option, const std::string& text,
                               std::uint64_t& count) -> std::optional<int>
    {
        // Any whole number from 0 to the largest std::uint64_t is accepted.
        const std::optional<std::uint64_t> number =
            TestSupport::ToolArguments::Number(text, 0, ~std::uint64_t(0));
        if (!number)
            return arguments.Fail(std::string(option) + ": not a whole number: \"" + text + "\"");
        count = *number;
        return std::nullopt;
    };
    // The seed is random unless --seed is given. It is printed before the run starts, so a run
    // that fails or hangs can be replayed.
    options.seed = std::random_device()();
    if (seedGiven)
        if (const std::optional<int> status = readCount("--seed", seed, options.seed))
            return *status;
    if (framesGiven)
        if (const std::optional<int> status = readCount("--frames", frames, options.frames))
            return *status;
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
        // Run throws on every failure, including a SoakFailure from the constructor's events file
        // being caught earlier by nothing, so only Run's failures reach these handlers.
        run.Run();
    }
    catch (const Soak::SoakFailure& error)
    {
        // SoakFailure messages are already worded for the report; other exceptions get a prefix
        // below saying they came from the game.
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
        // The recent input is printed first, then the failure and the summary, so the failure is
        // the last thing on stderr.
        std::fprintf(stderr, "soak: the last input:\n%s", run.RecentEvents().c_str());
        std::fprintf(stderr, "soak: FAILED: %s\nsoak: %s\n", failure.c_str(),
                     run.Summary().c_str());
        return 1;
    }
    std::printf("soak: passed: %s\n", run.Summary().c_str());
    return 0;
}
