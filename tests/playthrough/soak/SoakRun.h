#pragma once

// The soak run: the game in this process over the sample content on the fake
// clock, random input every frame, a new game after each Quit, until the
// time or the frames are used up. It fails (SoakFailure) on a frame over
// 10 s of the process's CPU time (wall time would fail a loaded machine), on
// live counts at returns to the menu (from a game, or in a new game after
// Quit) that rise well above the earlier such returns' (ReturnWatch), on
// allocated memory that climbs clearly after minute 10, or on a profile that
// does not load at the end; an exception out of the game comes through as it
// is. A sanitizer report ends the process by itself.

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/playthrough/soak/MemoryTrend.h"
#include "tests/playthrough/soak/ReturnWatch.h"

namespace TestSupport
{
class PlaythroughDriver;
}

namespace Soak
{

class RandomPlayer;

class SoakFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SoakRun
{
public:
    struct Options
    {
        std::filesystem::path content;
        std::uint64_t seed = 0;
        // Wall minutes; 0 for no limit.
        double minutes = 60.0;
        // Frames; 0 for no limit.
        std::uint64_t frames = 0;
        // Every frame's input, a line each; none when empty.
        std::filesystem::path eventsFile;
        // Where the user folder is kept after a failure; nowhere when empty.
        std::filesystem::path keepFolder;
    };

    // The limits of a healthy run.
    static constexpr double kMaxFrameSeconds = 10.0;
    static constexpr double kSlopeFromMinute = 10.0;
    static constexpr double kMaxMebibytesPerTenMinutes = 1.0;
    // Four memory samples a minute, so a climb can be told from the swings
    // of loading and freeing locations.
    static constexpr double kSampleMinutes = 0.25;
    // Frames without input after a return to the menu before its counts are
    // read, so its windows and sounds have settled.
    static constexpr int kSettleFrames = 180;

    explicit SoakRun(Options options);
    ~SoakRun();

    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // Plays until a limit; throws SoakFailure, or what escaped the game.
    void Run();
    // The input of the frames before the end, oldest first.
    std::string RecentEvents() const;
    // One line of what the run did.
    std::string Summary() const;

private:
    void Frame(TestSupport::PlaythroughDriver& driver, RandomPlayer& player);
    void WatchMenu(TestSupport::PlaythroughDriver& driver, RandomPlayer& player);
    void SampleMemory(bool always);
    void CheckProfiles(TestSupport::PlaythroughDriver& driver) const;
    void Note(std::uint64_t frame, const std::string& input);
    double Minutes() const;
    static std::string DescribeSlope(const MemoryTrend& trend);

    Options m_options;
    std::chrono::steady_clock::time_point m_start;
    std::ofstream m_events;
    std::deque<std::string> m_recent;
    // Judged: the allocator's count of live memory. The resident size is
    // only reported: under AddressSanitizer it creeps up with the shadow and
    // the allocator's reused regions while the live memory stays flat.
    MemoryTrend m_allocated;
    MemoryTrend m_resident;
    double m_nextSampleMinute = kSampleMinutes;
    double m_nextReportMinute = 1.0;
    std::uint64_t m_frames = 0;
    std::uint64_t m_restarts = 0;
    std::uint64_t m_menuReturns = 0;
    // CPU seconds, and the wall seconds of the slowest frame by the wall.
    double m_slowestFrame = 0.0;
    double m_slowestWallFrame = 0.0;
    // Where the menu was come back from ("" while none is expected): a
    // game's location, or a new game after Quit.
    std::string m_returnFrom;
    std::string m_settlingKey;
    int m_settleLeft = 0;
    // The counts at returns, by the kind of return.
    ReturnWatch m_returns;
    // Frames by the place on screen (a close-up or a location; "" outside).
    std::map<std::string, std::uint64_t> m_placeFrames;
};

} // namespace Soak
