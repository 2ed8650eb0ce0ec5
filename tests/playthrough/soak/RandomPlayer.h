#pragma once

// A player who knows nothing of the game: every frame some input from a
// seeded generator. Clicks go mostly to the visible layers of the scenes on
// screen (any name, so changed content needs no change here), half of them
// to the place's own (a close-up, else the location) as a player looks at
// what is in front; the rest are clicks anywhere, moves, drags, the wheel,
// Esc, Alt+Enter and other keys, typing (with names no file system likes)
// and short pauses. One seed gives one sequence, so a failing run replays.
// In a location it has stayed in for a while, close-ups included, without
// the content's variables changing, it tries every so often in the place on
// screen one of: a layer of the place it has not clicked there since the
// variables last changed, an item of the inventory bar picked up and clicked
// on a layer of the place it has not yet tried that item on, or a visible
// way out (a layer of the location leading elsewhere, or a close-up's close
// control once nothing new is left to try in the close-up).

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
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
        // Ten seconds of the game's time in one location without progress
        // (a random visit seldom lasts a minute), then something new is
        // tried every two seconds until it moves on.
        int patienceFrames = 600;
        int retryFrames = 120;
        // Only waits, but for what it tries where it is stuck.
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
    // The game ended, or play went back to the menu: the layer released
    // just before is learnt as one that ends it (a Quit or Main menu button,
    // whatever its name) and is seldom clicked again, so the run spends its
    // time playing rather than starting.
    void GameEnded();
    // Where the game stands: the open close-up, else the location's place;
    // empty outside a loaded location.
    std::string Place() const;
    // The loaded location's place, whatever close-up is open; empty outside.
    std::string Location() const;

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
    // A visible control of the place and its name for the events.
    struct Spot
    {
        std::string name;
        const ZephraEngine::GUIWindow* control;
    };
    // Plans what a player stuck in its place tries; false when nothing.
    bool PlanUnstick();
    // The visible layers of the place's own scene, by "place:path"; a
    // close-up's close control and darkening are ways out, not among them.
    std::vector<Spot> PlaceLayers() const;
    // The visible ways out of the place.
    std::vector<Spot> WaysOut() const;
    // The bar's items that can be picked up now, by name.
    std::vector<std::string> BarItems() const;
    // Opens the bar, picks the item up from its slot and clicks it on the
    // layer.
    void PlanUseItem(const std::string& item, const Spot& onto);
    // The middle of the item's slot as drawn now; false when it has none.
    bool SlotPoint(const std::string& item, Target& point) const;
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
    bool m_stuck = false;
    // By place: the layers clicked there and the bar items tried on its
    // layers ("item on layer"), since the content's variables last changed.
    std::map<std::string, std::set<std::string>> m_tried;
    std::uint64_t m_state = 0;
    int m_sinceState = 0;
};

} // namespace Soak
