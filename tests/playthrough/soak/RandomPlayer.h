#pragma once

// A player who knows nothing of the game: every frame some input from a
// seeded generator. Clicks go mostly to the visible layers of the scenes on
// screen (any name, so changed content needs no change here); the rest are
// clicks anywhere, moves, drags, the wheel, Esc, Alt+Enter and other keys,
// typing (with names no file system likes) and short pauses. One seed gives
// one sequence, so a failing run replays. A place (a close-up or a
// location) it has stayed in for a while without the content's variables
// changing, it leaves by a visible way out: the close-up's close control, or
// a layer of the location leading elsewhere.

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/playthrough/soak/ProgressWatch.h"

namespace TestSupport
{
class PlaythroughDriver;
}

namespace ZephraEngine
{
class GUIWindow;
}

namespace Soak
{

class RandomPlayer
{
public:
    struct Options
    {
        // Half a minute of the game's time in one place without progress,
        // then a way out is tried every two seconds until it is gone.
        int patienceFrames = 1800;
        int retryFrames = 120;
        // Only waits, but for leaving where it is stuck.
        bool idle = false;
    };

    RandomPlayer(TestSupport::PlaythroughDriver& driver, std::uint64_t seed);
    RandomPlayer(TestSupport::PlaythroughDriver& driver, std::uint64_t seed,
                 const Options& options);

    // Queues this frame's input in the driver; what it was, or an empty
    // text for a frame without input.
    std::string Act();
    // Drops what was planned (the game was rebuilt, or input pauses); held
    // keys and buttons are released first.
    void Forget();
    // The game ended: the layer released just before is learnt as one that
    // ends it (a Quit button, whatever its name) and is seldom clicked again,
    // so the run spends its time playing rather than starting.
    void GameEnded();
    // Where the game stands: the open close-up, else the location's place;
    // empty outside a loaded location.
    std::string Place() const;

private:
    // One frame of a planned action: queues its input, says what it was.
    using Step = std::function<std::string()>;

    struct Target
    {
        std::string name;
        int x = 0;
        int y = 0;
    };

    void Plan();
    void PlanClick(const Target& target, const std::string& button);
    void PlanDrag(const Target& from, const Target& to);
    void PlanKey(const std::string& name);
    void PlanAltEnter();
    void PlanTyping();
    void PlanIdle(int frames);
    void Released(const std::string& target);
    // A point inside a visible layer of a scene on screen, or anywhere in
    // the window when there is none.
    Target PickLayer();
    Target PickAnywhere();
    // Somewhere inside the control, away from its edges.
    Target PointIn(const ZephraEngine::GUIWindow& control, const std::string& name);
    // Plans a click on a visible way out of the place; false when none.
    bool PlanLeave();
    // A digest of the content's variables (not the engine's, which start
    // with '_'), taken every so often.
    std::uint64_t ContentState();
    int Uniform(int low, int high);

    TestSupport::PlaythroughDriver& m_driver;
    std::mt19937_64 m_random;
    std::deque<Step> m_plan;
    // Held now, by the driver's names: released by Forget.
    std::vector<std::string> m_heldKeys;
    std::vector<std::string> m_heldButtons;
    // The layer of the last button release and the frames since.
    std::string m_lastReleased;
    int m_sinceRelease = 0;
    std::set<std::string> m_endingLayers;
    Options m_options;
    ProgressWatch m_watch;
    bool m_leaving = false;
    std::uint64_t m_state = 0;
    int m_sinceState = 0;
};

} // namespace Soak
