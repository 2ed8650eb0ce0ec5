#pragma once

// A player who knows nothing of the game: every frame some input from a
// seeded generator. Clicks go mostly to the visible layers of the scenes on
// screen (any name, so changed content needs no change here); the rest are
// clicks anywhere, moves, drags, the wheel, Esc, Alt+Enter and other keys,
// typing (with names no file system likes) and short pauses. One seed gives
// one sequence, so a failing run replays.

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace TestSupport
{
class PlaythroughDriver;
}

namespace Soak
{

class RandomPlayer
{
public:
    RandomPlayer(TestSupport::PlaythroughDriver& driver, std::uint64_t seed);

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
};

} // namespace Soak
