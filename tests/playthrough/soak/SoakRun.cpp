/*
 * Runs the game in this process through a PlaythroughDriver under a RandomPlayer, one Frame per
 * tick, until the frame or wall-minute limit, then checks the saved profiles and the slope of
 * allocated memory. Each Frame acts unless a menu return is settling, ticks, fails on a frame over
 * the CPU-time limit, restarts the game when it has ended, and otherwise hands over to WatchMenu.
 * WatchMenu remembers where a return to the menu came from, pauses input for kSettleFrames, then
 * reads the live counts into ReturnWatch under that key. SampleMemory feeds both MemoryTrends on a
 * quarter-minute schedule, and Note keeps the input log that RecentEvents prints.
 */
#include "tests/playthrough/soak/SoakRun.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <time.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Config.h"
#include "engine/core/StringUtils.h"
#include "framework/ProfileBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "tests/playthrough/soak/RandomPlayer.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace Soak
{

namespace
{

// Only this many of the latest noted lines are kept for RecentEvents; older ones are dropped.
constexpr std::size_t kRecentEvents = 60;

std::string Fixed(double value, int decimals)
{
    char text[64];
    // The text is a fixed-point number with the given decimals, for example Fixed(0.123, 2) gives
    // "0.12". It is cut at 63 characters.
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

// The process's CPU time: a frame's own work, however loaded the machine.
double ProcessCpuSeconds()
{
    timespec now{};
    // This clock counts CPU time used by every thread of the process, not elapsed time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

SoakRun::SoakRun(Options options) : m_options(std::move(options))
{
    if (!m_options.eventsFile.empty())
    {
        // The file is opened here, so an unwritable path fails before any play starts; trunc drops
        // an earlier run's lines.
        m_events.open(m_options.eventsFile, std::ios::trunc);
        if (!m_events)
            throw SoakFailure("cannot write " + m_options.eventsFile.string());
    }
}

SoakRun::~SoakRun() = default;

double SoakRun::Minutes() const
{
    // Minutes are counted from m_start, which Run sets.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count() / 60.0;
}

void SoakRun::Run()
{
    m_start = std::chrono::steady_clock::now();
    // A forced first sample, taken before the game is installed, marks the starting point of both
    // trends.
    SampleMemory(true);
    TestSupport::PlaythroughDriver driver({});
    driver.Install(m_options.content);
    try
    {
        driver.Start();
        RandomPlayer player(driver, m_options.seed);
        // A limit of 0 disables that limit. With both at 0 the loop runs until something throws.
        while ((m_options.frames == 0 || driver.GetFrameCount() < m_options.frames) &&
               (m_options.minutes <= 0.0 || Minutes() < m_options.minutes))
            Frame(driver, player);
        driver.Stop();
        // This runs only after a clean stop; the catch below covers every failure up to this
        // point.
        CheckProfiles(driver);
    }
    catch (...)
    {
        if (!m_options.keepFolder.empty())
        {
            // Copy errors are ignored so the original failure is still the one rethrown. The old
            // folder is removed first so the kept copy does not mix in files from an earlier run.
            std::error_code ignored;
            std::filesystem::remove_all(m_options.keepFolder, ignored);
            std::filesystem::copy(driver.Folder(), m_options.keepFolder,
                                  std::filesystem::copy_options::recursive, ignored);
        }
        throw;
    }
    // A forced final sample makes the trend reach the run's end, even between scheduled samples.
    SampleMemory(false);
    // The limit is given per ten minutes and the check is per minute: 1.0 / 10 = 0.1 MiB a minute,
    // fitted from minute 10 on.
    if (m_allocated.ClimbsFrom(kSlopeFromMinute, kMaxMebibytesPerTenMinutes / 10.0))
        throw SoakFailure("the allocated memory climbs " + DescribeSlope(m_allocated) +
                          " (at most " + Fixed(kMaxMebibytesPerTenMinutes, 2) + ")");
}

void SoakRun::Frame(TestSupport::PlaythroughDriver& driver, RandomPlayer& player)
{
    // Tick moves the driver's count on by one, so this is the number of the frame about to run.
    const std::uint64_t frame = driver.GetFrameCount() + 1;
    // While a menu return is settling, the player does nothing, so the counts read afterwards are
    // not disturbed by input.
    if (m_settleLeft == 0)
        Note(frame, player.Act());

    const auto before = std::chrono::steady_clock::now();
    const double cpuBefore = ProcessCpuSeconds();
    driver.Tick();
    // Only CPU time is checked against the limit; wall time is kept so the report can show both.
    const double seconds = ProcessCpuSeconds() - cpuBefore;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    m_slowestFrame = std::max(m_slowestFrame, seconds);
    m_slowestWallFrame = std::max(m_slowestWallFrame, wall);
    m_frames = driver.GetFrameCount();
    // The place is read after the tick, so each frame is credited to where it ended.
    ++m_placeFrames[player.Place()];
    if (seconds > kMaxFrameSeconds)
        throw SoakFailure("frame " + std::to_string(frame) + " took " + Fixed(seconds, 1) +
                          " s of CPU time (" + Fixed(wall, 1) + " s of wall time; at most " +
                          Fixed(kMaxFrameSeconds, 0) + " s of CPU time)");

    // Quit ends the game as it ends the program; a new game starts over the
    // same folders.
    if (ZephraEngine::Config::instance == nullptr ||
        !ZephraEngine::Config::instance->GetBool("exit"))
    {
        ++m_restarts;
        Note(frame, "the game ended: restart " + std::to_string(m_restarts));
        player.GameEnded();
        player.Forget();
        driver.Restart();
        // The first arrival at the menu in the new game is then settled and compared under this
        // key, apart from returns out of a location.
        m_returnFrom = "in a new game after Quit";
        // A countdown in progress is dropped, because its menu belongs to the game that ended.
        m_settleLeft = 0;
    }
    else
        WatchMenu(driver, player);
    // Not forced: sampled only when the next quarter-minute is due.
    SampleMemory(false);
}

void SoakRun::WatchMenu(TestSupport::PlaythroughDriver& driver, RandomPlayer& player)
{
    TheGame::Game& game = driver.Game();
    // A created game logic means play is in a location; a main menu with a scene player means the
    // menu is up.
    const bool inGame = game.GetGameLogicHandler()->GetCreated() != nullptr;
    const bool inMenu =
        game.GetMainMenu() != nullptr && game.GetMainMenu()->GetScenePlayer() != nullptr;
    GameFramework::ProfileBase* profile = game.GetProfileManager()->GetCurrent();
    if (m_settleLeft > 0)
    {
        // Leaving the menu, or entering a game, during the countdown abandons this return without
        // reading any counts.
        if (inGame || !inMenu)
        {
            // The game moved on by itself.
            m_settleLeft = 0;
            Note(driver.GetFrameCount(), "the menu went while settling: counts not read");
            return;
        }
        // With kSettleFrames at 180, set at frame F, frames F+1 through F+180 run without input,
        // and the counts are read at F+180, when this reaches 0.
        if (--m_settleLeft > 0)
            return;
        const LiveCounts counts = LiveCounts::Read();
        Note(driver.GetFrameCount(), "menu return " + std::to_string(m_menuReturns) + " (" +
                                         m_settlingKey + "): " + counts.Describe() +
                                         ", allocated " +
                                         Fixed(MemoryTrend::AllocatedMebibytes(), 1) + " MiB");
        // The key pairs the return with its place of origin, so only returns from the same place
        // are compared.
        const std::string leak = m_returns.Add(m_settlingKey, counts);
        if (!leak.empty())
            throw SoakFailure("return " + std::to_string(m_menuReturns) + " to the menu (" +
                              m_settlingKey + ", frame " + std::to_string(driver.GetFrameCount()) +
                              ") holds " + leak);
        return;
    }
    if (inGame)
    {
        // The location's resources stay loaded in the menu until the next
        // location loads, so returns compare by the location left.
        const auto& gameplay = static_cast<TheGame::Profile&>(*profile).GetCurrentGameplay();
        // This is refreshed on every in-game frame, so it names the last location before the menu.
        m_returnFrom = "from the location of level " + std::to_string(gameplay.levelIndex) + "-" +
                       std::to_string(gameplay.stageIndex);
    }
    else if (inMenu && !m_returnFrom.empty())
    {
        // The welcome window stands in the menu while there is no profile.
        m_settlingKey = m_returnFrom + (profile != nullptr ? "" : ", no profile");
        m_returnFrom.clear();
        ++m_menuReturns;
        m_settleLeft = kSettleFrames;
        player.GameEnded();
        player.Forget();
        // Input stops from the next frame on, hence the +1.
        Note(driver.GetFrameCount() + 1, "back in the menu " + m_settlingKey + ": input pauses");
    }
}

void SoakRun::SampleMemory(bool always)
{
    const double minute = Minutes();
    // Forced samples skip the schedule and do not move it either.
    if (!always && minute < m_nextSampleMinute)
        return;
    const double resident = MemoryTrend::ResidentMebibytes();
    const double allocated = MemoryTrend::AllocatedMebibytes();
    m_resident.Add(minute, resident);
    m_allocated.Add(minute, allocated);
    if (always)
        return;
    // The next sample is pushed past the current minute, so a slow stretch skips missed slots
    // instead of sampling several times. For example, at minute 0.9 with 0.25 due, the next
    // becomes 1.0.
    while (m_nextSampleMinute <= minute)
        m_nextSampleMinute += kSampleMinutes;
    if (minute >= m_nextReportMinute)
    {
        // As with samples, the report minute skips past any missed minutes, giving at most one
        // line per call.
        while (m_nextReportMinute <= minute)
            m_nextReportMinute += 1.0;
        std::printf("soak: minute %.0f: frame %llu, restarts %llu, menu returns %llu, "
                    "RSS %.1f MiB, allocated %.1f MiB\n",
                    minute, static_cast<unsigned long long>(m_frames),
                    static_cast<unsigned long long>(m_restarts),
                    static_cast<unsigned long long>(m_menuReturns), resident, allocated);
        std::fflush(stdout);
    }
}

void SoakRun::CheckProfiles(TestSupport::PlaythroughDriver& driver) const
{
    // A new game over the same folders reads every profile the run made.
    driver.Start();
    const GameFramework::ProfileManagerBase& profiles = *driver.Game().GetProfileManager();
    const std::filesystem::path folder =
        compat::NativePath(profiles.GetSaveFolder() + L"\\profiles");
    std::size_t files = 0;
    std::error_code error;
    // An unreadable or missing folder leaves the error set and counts 0 files; it does not throw.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files += ZephraEngine::LowerCase(entry.path().extension().string()) == ".upf" ? 1 : 0;
    std::string names;
    for (const auto& profile : profiles.GetProfiles())
        names += " \"" + compat::WideToUtf8(profile->GetName()) + "\"";
    std::printf("soak: %zu profile(s) at the end:%s\n", profiles.GetProfiles().size(),
                names.c_str());
    if (profiles.IsSomeCorrupted())
        throw SoakFailure("a profile did not load and was set aside");
    // Each profile file on disk must have been loaded; a difference either way fails.
    if (profiles.GetProfiles().size() != files)
        throw SoakFailure(std::to_string(files) + " profile file(s), " +
                          std::to_string(profiles.GetProfiles().size()) + " loaded");
    driver.Stop();
}

void SoakRun::Note(std::uint64_t frame, const std::string& input)
{
    // Empty inputs, such as a frame where the player did nothing, leave no line.
    if (input.empty())
        return;
    std::string line = "frame " + std::to_string(frame) + ": " + input;
    if (m_events.is_open())
        m_events << line << '\n';
    m_recent.push_back(std::move(line));
    if (m_recent.size() > kRecentEvents)
        m_recent.pop_front();
}

std::string SoakRun::RecentEvents() const
{
    std::string text;
    for (const std::string& line : m_recent)
        text += line + "\n";
    return text;
}

std::string SoakRun::DescribeSlope(const MemoryTrend& trend)
{
    const MemoryTrend::Fit fit = trend.FitFrom(kSlopeFromMinute);
    const auto [early, late] = trend.HalvesFrom(kSlopeFromMinute);
    // The fit's slope is per minute, so it is multiplied by 10 to match the limit's units. The
    // slope minus its margin gives the lower bound quoted.
    return Fixed(fit.slope * 10.0, 2) + " MiB per 10 minutes (at least " +
           Fixed((fit.slope - fit.margin) * 10.0, 2) + " with 95 % confidence; " +
           Fixed(early.slope * 10.0, 2) + " and " + Fixed(late.slope * 10.0, 2) +
           " in its halves) over " + std::to_string(fit.samples) + " samples after minute " +
           Fixed(kSlopeFromMinute, 0);
}

std::string SoakRun::Summary() const
{
    std::string text = "seed " + std::to_string(m_options.seed) + ", frames " +
                       std::to_string(m_frames) + ", restarts " + std::to_string(m_restarts) +
                       ", menu returns " + std::to_string(m_menuReturns) + ", slowest frame " +
                       Fixed(m_slowestFrame, 2) + " s of CPU time (by the wall " +
                       Fixed(m_slowestWallFrame, 2) + " s), " + Fixed(Minutes(), 1) + " minutes";
    // The slopes are only given once the fit after minute 10 has enough samples; shorter runs say
    // so instead.
    if (m_allocated.FitFrom(kSlopeFromMinute).samples >= MemoryTrend::kMinSamples)
        text += ", allocated slope " + DescribeSlope(m_allocated) + ", RSS slope " +
                DescribeSlope(m_resident);
    else
        text += ", memory slopes not measured (fewer than " +
                std::to_string(MemoryTrend::kMinSamples) + " samples after minute " +
                Fixed(kSlopeFromMinute, 0) + ")";
    for (const auto& [key, range] : m_returns.GetRanges())
        text += "; live counts at a return " + key + ": lowest " + range.lowest.Describe() +
                "; highest " + range.highest.Describe();
    text += "; frames by place:";
    for (const auto& [place, frames] : m_placeFrames)
        text += " " + (place.empty() ? std::string("(outside a location)") : place) + " " +
                std::to_string(frames);
    return text;
}

} // namespace Soak
