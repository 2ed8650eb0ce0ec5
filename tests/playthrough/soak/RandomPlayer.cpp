/*
 * Turns seeded random choices into input for a PlaythroughDriver, one frame at a time. Plan and
 * the other Plan functions queue Steps, lambdas that each queue one frame's input and return its
 * log text; Act pops one per frame, refilling the queue first from PlanUnstick when the
 * ProgressWatch has flagged the place as stuck, else from Plan or PlanIdle. Points are read from
 * the GUI controls of the scenes on screen, converted to window pixels and clamped to the window.
 * Keys and buttons held between steps are tracked so Forget can release them. Per-place m_tried
 * sets, emptied whenever the digest of the content's variables changes, steer unsticking, and
 * m_endingLayers, learnt through Released and GameEnded, makes layers that end the game rare
 * picks.
 */
#include "tests/playthrough/soak/RandomPlayer.h"

#include <algorithm>
#include <array>

#include "engine/gui/GUIButton.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Window.h"
#include "game/logic/GameLogic.h"
#include "game/logic/Inventory.h"
#include "game/shell/Game.h"
#include "game/shell/GameHandlerGameLogic.h"
#include "quests/Diary.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventorySlotBase.h"
#include "quests/Map.h"
#include "quests/Subscreen.h"
#include "quests/SubscreenManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

namespace Soak
{

namespace
{

// SDL's names of the keys pressed now and then besides Esc and Alt+Enter.
const std::array<const char*, 16> kKeys = {"Return", "Space", "Tab",  "Backspace", "Delete", "Left",
                                           "Right",  "Up",    "Down", "Home",      "End",    "F1",
                                           "F4",     "A",     "1",    "`"};

// What a player may type: letters, digits, other scripts, a character
// outside the basic plane, and what a file name must not hold.
const std::array<const char*, 20> kTyped = {"a", "Z",  "q", "7", " ",  "ë", "Zoë", "ж",  "漢", "😀",
                                            "/", "\\", ":", ".", "..", "*", "?",   "\"", "<",  "~"};

// The weights of the kinds of action, in Plan's order.
constexpr std::array<int, 11> kWeights = {48, 8, 6, 6, 4, 5, 1, 5, 6, 8, 3};
// A game that ends this many frames after a release was ended by it.
constexpr int kEndingFrames = 4;
// In a hundred picks of a layer that ends the game, how many stand.
constexpr int kEndingLayerChance = 3;

// The content's variables are read this often, not every frame.
constexpr int kStateFrames = 30;
// Frames from the cursor at the screen's bottom edge to the bar open.
constexpr int kBarOpenFrames = 40;
// In a hundred picks of a layer in a place, how many go to the place's own
// scene: what a player looks at, rather than the interface around it or
// the location behind a close-up (whose click closes it).
constexpr int kPlaceLayerChance = 50;

// A control a click can reach.
bool IsClickable(const ZephraEngine::GUIWindow* control)
{
    // A control under one unit wide or high is dropped, so PointIn has an area to aim into.
    return control != nullptr && control->IsVisible() && control->IsEnabled() &&
           control->GetSize().x >= 1.0f && control->GetSize().y >= 1.0f;
}

const TheGame::GameLogic* LoadedLogic(const TestSupport::PlaythroughDriver& driver)
{
    // The cast gives null when the active handler is not a GameLogic, as in the menu; callers
    // treat that, like a logic not yet loaded, as being outside a location.
    const auto* logic =
        dynamic_cast<const TheGame::GameLogic*>(driver.Game().GetGameLogicHandler()->GetActive());
    return logic != nullptr && logic->IsLoaded() ? logic : nullptr;
}

const VovizUrozez::Subscreen* OpenCloseUp(const TheGame::GameLogic& logic)
{
    // Null when there is no subscreen manager or no close-up is open.
    return logic.GetSubscreens() != nullptr ? logic.GetSubscreens()->GetCurrent() : nullptr;
}

// The diary's and the map's controls stay in place while they are closed,
// out of sight: a click there lands on what is drawn instead.
bool IsClosedBook(const TheGame::GameLogic* logic, const SceneTools::ScenePlayer* scene)
{
    // Without a loaded logic there is no diary or map to compare against, so no scene is skipped.
    if (logic == nullptr)
        return false;
    const VovizUrozez::Diary* diary = logic->GetDiary();
    const VovizUrozez::Map* map = logic->GetMap();
    // Matches the scene by the book's own player object, so only a closed diary's or map's scene
    // is skipped.
    return (diary != nullptr && scene == &diary->GetPlayer() && !diary->IsOpen()) ||
           (map != nullptr && scene == &map->GetPlayer() && !map->IsOpen());
}

} // namespace

// The default Options give 600 frames of patience and 120 between retries.
RandomPlayer::RandomPlayer(TestSupport::PlaythroughDriver& driver, std::uint64_t seed)
    : RandomPlayer(driver, seed, Options())
{
}

// The watch is built from the parameter rather than m_options, so it does not depend on member
// order.
RandomPlayer::RandomPlayer(TestSupport::PlaythroughDriver& driver, std::uint64_t seed,
                           const Options& options)
    : m_driver(driver), m_random(seed), m_options(options),
      m_watch(options.patienceFrames, options.retryFrames)
{
}

std::string RandomPlayer::Act()
{
    // Counts Act calls since the last release; GameEnded compares this with kEndingFrames.
    ++m_sinceRelease;
    // The watch steps on every frame, even in the middle of a plan, so time in a place keeps
    // counting; a true result only sets m_stuck, which waits for the current plan to finish.
    if (m_watch.Step(Location(), ContentState()))
        m_stuck = true;
    // A planned action ends first: a key or button may be held.
    if (m_plan.empty() && m_stuck)
    {
        m_stuck = false;
        PlanUnstick();
    }
    if (m_plan.empty())
    {
        // An idle player queues a single empty frame, so the watch is consulted again next frame.
        if (m_options.idle)
            PlanIdle(1);
        else
            Plan();
    }
    // Every branch that reaches here leaves at least one step queued. The step is moved out and
    // popped before it runs because a step may clear m_plan itself, as PlanUseItem's do.
    const Step step = std::move(m_plan.front());
    m_plan.pop_front();
    return step();
}

void RandomPlayer::Forget()
{
    // Dropping the plan first means no queued release step runs later; the releases below take
    // their place.
    m_plan.clear();
    for (const std::string& key : m_heldKeys)
        m_driver.QueueKey(key, false);
    for (const std::string& button : m_heldButtons)
        m_driver.QueueButton(button, false);
    m_heldKeys.clear();
    m_heldButtons.clear();
}

void RandomPlayer::GameEnded()
{
    // A release followed by the game's end within four Act calls counts as the cause. Clearing the
    // name keeps a second GameEnded from learning it again.
    if (!m_lastReleased.empty() && m_sinceRelease <= kEndingFrames)
        m_endingLayers.insert(m_lastReleased);
    m_lastReleased.clear();
}

void RandomPlayer::Released(const std::string& target)
{
    m_lastReleased = target;
    m_sinceRelease = 0;
}

int RandomPlayer::Uniform(int low, int high)
{
    // Both bounds are inclusive. With the same seed and the same standard library, the picks
    // repeat.
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

void RandomPlayer::Plan()
{
    // The weights add up to 100, so each is a percentage: 48 for a left click on a layer, 3 for a
    // pause of up to 60 frames, and so on.
    std::discrete_distribution<int> kinds(kWeights.begin(), kWeights.end());
    switch (kinds(m_random))
    {
    case 0:
        PlanClick(PickLayer(), "left");
        break;
    case 1:
        PlanClick(PickAnywhere(), "left");
        break;
    case 2:
        // Right and middle buttons are equally likely.
        PlanClick(PickLayer(), Uniform(0, 1) == 0 ? "right" : "middle");
        break;
    case 3:
        // The drop lands anywhere one time in three, else on another layer.
        PlanDrag(PickLayer(), Uniform(0, 2) == 0 ? PickAnywhere() : PickLayer());
        break;
    case 4:
    {
        const Target target = PickAnywhere();
        m_plan.push_back(
            [this, target]
            {
                m_driver.QueueMotion(target.x, target.y);
                return "move to " + target.name;
            });
        break;
    }
    case 5:
    {
        // Never zero: the sign is chosen first, then one to three steps.
        const int steps = Uniform(0, 1) == 0 ? Uniform(-3, -1) : Uniform(1, 3);
        m_plan.push_back(
            [this, steps]
            {
                m_driver.QueueWheel(steps);
                return "wheel " + std::to_string(steps);
            });
        break;
    }
    case 6:
        PlanAltEnter();
        break;
    case 7:
        PlanKey("Escape");
        break;
    case 8:
        PlanKey(kKeys[static_cast<std::size_t>(Uniform(0, int(kKeys.size()) - 1))]);
        break;
    case 9:
        PlanTyping();
        break;
    default:
        PlanIdle(Uniform(1, 60));
        break;
    }
}

void RandomPlayer::PlanClick(const Target& target, const std::string& button)
{
    // The scene notes the layer under the mouse a frame before the press.
    m_plan.push_back(
        [this, target]
        {
            // Takes a frame of its own, so the scene can note the layer under the cursor before
            // the press arrives.
            m_driver.QueueMotion(target.x, target.y);
            return "move to " + target.name;
        });
    m_plan.push_back(
        [this, target, button]
        {
            // m_tried is keyed by Place() read at press time, so a click that opened a close-up
            // counts in the place it was made; only left clicks count as tried.
            m_driver.QueueButton(button, true);
            m_heldButtons.push_back(button);
            // The game acts on the press.
            if (button == "left")
                m_tried[Place()].insert(target.name);
            return button + " down on " + target.name;
        });
    m_plan.push_back(
        [this, target, button]
        {
            m_driver.QueueButton(button, false);
            // std::erase removes every entry equal to the button.
            std::erase(m_heldButtons, button);
            // Recorded so that GameEnded can learn this layer if the game ends just after.
            Released(target.name);
            return button + " up";
        });
}

void RandomPlayer::PlanDrag(const Target& from, const Target& to)
{
    m_plan.push_back(
        [this, from]
        {
            m_driver.QueueMotion(from.x, from.y);
            return "move to " + from.name;
        });
    m_plan.push_back(
        [this, from]
        {
            m_driver.QueueButton("left", true);
            m_heldButtons.push_back("left");
            // The drag's starting layer counts as tried, like a left click.
            m_tried[Place()].insert(from.name);
            return "left down on " + from.name + " (drag)";
        });
    // From two to twelve intermediate moves.
    const int moves = Uniform(2, 12);
    for (int i = 1; i <= moves; ++i)
    {
        // Integer interpolation: from x 100 to 200 over 4 moves gives 125, 150, 175 and 200, and
        // the last move always lands exactly on the target.
        const int x = from.x + (to.x - from.x) * i / moves;
        const int y = from.y + (to.y - from.y) * i / moves;
        m_plan.push_back(
            [this, x, y]
            {
                m_driver.QueueMotion(x, y);
                return "drag to " + std::to_string(x) + "," + std::to_string(y);
            });
    }
    m_plan.push_back(
        [this, to]
        {
            m_driver.QueueButton("left", false);
            std::erase(m_heldButtons, std::string("left"));
            // The layer learnt as ending the game is the drop target, not the starting layer.
            Released(to.name);
            return "left up on " + to.name + " (drop)";
        });
}

void RandomPlayer::PlanKey(const std::string& name)
{
    m_plan.push_back(
        [this, name]
        {
            // A key takes two frames: down, then up.
            m_driver.QueueKey(name, true);
            m_heldKeys.push_back(name);
            return "key " + name + " down";
        });
    m_plan.push_back(
        [this, name]
        {
            m_driver.QueueKey(name, false);
            std::erase(m_heldKeys, name);
            return "key " + name + " up";
        });
}

void RandomPlayer::PlanAltEnter()
{
    // Alt stays held across Return's down and up, four frames in all.
    m_plan.push_back(
        [this]
        {
            m_driver.QueueKey("Left Alt", true);
            m_heldKeys.push_back("Left Alt");
            return std::string("key Left Alt down");
        });
    PlanKey("Return");
    m_plan.push_back(
        [this]
        {
            m_driver.QueueKey("Left Alt", false);
            std::erase(m_heldKeys, std::string("Left Alt"));
            return std::string("key Left Alt up");
        });
}

void RandomPlayer::PlanTyping()
{
    // One to six strings, one per frame.
    const int count = Uniform(1, 6);
    for (int i = 0; i < count; ++i)
    {
        const std::string text =
            kTyped[static_cast<std::size_t>(Uniform(0, int(kTyped.size()) - 1))];
        m_plan.push_back(
            [this, text]
            {
                m_driver.QueueText(text);
                return "type \"" + text + "\"";
            });
    }
}

void RandomPlayer::PlanIdle(int frames)
{
    // An empty text means a frame without input.
    for (int i = 0; i < frames; ++i)
        m_plan.push_back([] { return std::string(); });
}

RandomPlayer::Target RandomPlayer::PickLayer()
{
    // Half the time the place's own layers are tried first; if there are none, the pick falls
    // through to every scene on screen.
    if (Uniform(0, 99) < kPlaceLayerChance)
    {
        const std::vector<Spot> own = PlaceLayers();
        if (!own.empty())
        {
            const Spot& chosen = own[static_cast<std::size_t>(Uniform(0, int(own.size()) - 1))];
            return PointIn(*chosen.control, chosen.name);
        }
    }
    struct Candidate
    {
        std::string name;
        const ZephraEngine::GUIWindow* control;
    };
    std::vector<Candidate> candidates;
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    for (const TestSupport::PlaythroughDriver::NamedScene& scene : m_driver.Scenes())
    {
        if (IsClosedBook(logic, scene.player))
            continue;
        for (const auto& layer : scene.player->GetLayers().GetLayers())
        {
            const ZephraEngine::GUIWindow* control = layer->GetMouseControl();
            if (!IsClickable(control))
                continue;
            // Named "scene:path", the same form as m_endingLayers holds.
            candidates.push_back({scene.name + ":" + layer->GetPath(), control});
        }
    }
    // With no clickable layer anywhere, a random point stands in.
    if (candidates.empty())
        return PickAnywhere();
    const Candidate* chosen = nullptr;
    // A learnt ending layer is kept only 3 times in 100 and otherwise repicked, up to eight picks;
    // the eighth stands whatever it is. The loop runs at least once, so chosen is set.
    for (int pick = 0; pick < 8; ++pick)
    {
        chosen = &candidates[static_cast<std::size_t>(Uniform(0, int(candidates.size()) - 1))];
        if (m_endingLayers.count(chosen->name) == 0 || Uniform(0, 99) < kEndingLayerChance)
            break;
    }
    return PointIn(*chosen->control, chosen->name);
}

RandomPlayer::Target RandomPlayer::PointIn(const ZephraEngine::GUIWindow& control,
                                           const std::string& name)
{
    // Away from the edges, where a hit mask is likelier set.
    const ZephraEngine::Vector2 corner = control.GetAbsolutePosition();
    const ZephraEngine::Vector2& size = control.GetSize();
    // Between 20 and 80 percent across each side: a control 100 wide at x 50 gives x from 70 to
    // 130.
    const float x = corner.x + size.x * static_cast<float>(Uniform(20, 80)) / 100.0f;
    const float y = corner.y + size.y * static_cast<float>(Uniform(20, 80)) / 100.0f;
    Target target;
    target.name = name;
    // The driver converts the control's coordinates into window pixels.
    m_driver.ToWindow(x, y, target.x, target.y);
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    // Clamping gives a point inside the window even for a control partly off screen.
    target.x = std::clamp(target.x, 0, static_cast<int>(window.GetWidth()) - 1);
    target.y = std::clamp(target.y, 0, static_cast<int>(window.GetHeight()) - 1);
    return target;
}

RandomPlayer::Target RandomPlayer::PickAnywhere()
{
    const ZephraEngine::Window& window = *ZephraEngine::Window::instance;
    Target target;
    target.x = Uniform(0, static_cast<int>(window.GetWidth()) - 1);
    target.y = Uniform(0, static_cast<int>(window.GetHeight()) - 1);
    // A coordinate name holds no colon, so it never matches a layer name that PickLayer compares
    // against m_endingLayers.
    target.name = std::to_string(target.x) + "," + std::to_string(target.y);
    return target;
}

std::string RandomPlayer::Location() const
{
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    // Ignores any open close-up.
    return logic != nullptr ? logic->GetPlace() : std::string();
}

std::string RandomPlayer::Place() const
{
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    if (logic == nullptr)
        return {};
    const VovizUrozez::Subscreen* closeUp = OpenCloseUp(*logic);
    // The open close-up's name takes precedence over the location's place.
    return closeUp != nullptr ? closeUp->GetName() : logic->GetPlace();
}

bool RandomPlayer::PlanUnstick()
{
    // Outside a loaded location there is nothing to search, and Act falls back to ordinary
    // planning.
    const std::string place = Place();
    if (place.empty())
        return false;
    // operator[] adds an empty set for a new place; the reference stays valid through the insert
    // further down.
    const std::set<std::string>& tried = m_tried[place];
    const std::vector<Spot> layers = PlaceLayers();
    std::vector<Spot> fresh;
    for (const Spot& layer : layers)
        if (tried.count(layer.name) == 0)
            fresh.push_back(layer);
    // Items are looked up only when the place has layers, so an item is never chosen without a
    // layer to use it on.
    const std::vector<std::string> items = layers.empty() ? std::vector<std::string>() : BarItems();
    const std::vector<Spot> ways = WaysOut();

    // True while some item has not been tried on some layer.
    bool untriedUse = false;
    for (const std::string& item : items)
        for (const Spot& layer : layers)
            untriedUse = untriedUse || tried.count(item + " on " + layer.name) == 0;

    // Each kind there is something for is as likely, but for a close-up's
    // way out: it only leads back, so the close-up is searched through
    // first. A location's ways out may lead on.
    std::vector<int> kinds;
    if (!fresh.empty())
        kinds.push_back(0);
    if (!items.empty())
        kinds.push_back(1);
    // In a location a way out is always a choice; in a close-up it becomes one only once no fresh
    // layer and no untried item pairing remain.
    if (!ways.empty() && (place == Location() || (fresh.empty() && !untriedUse)))
        kinds.push_back(2);
    if (kinds.empty())
        return false;
    // Only called on non-empty vectors: each kind is pushed only when its source is non-empty.
    const auto pick = [this](const auto& from) -> const auto&
    {
        return from[static_cast<std::size_t>(Uniform(0, int(from.size()) - 1))];
    };
    // A frame without input names what is tried, for the events.
    static constexpr std::array<const char*, 3> kTries = {"a layer new here", "an item of the bar",
                                                          "a way out"};
    const int kind = pick(kinds);
    // A frame without input whose text names the kind chosen; the tests search the log for it.
    m_plan.push_back([place, kind]
                     { return "stuck in " + place + ": tries " + kTries[std::size_t(kind)]; });
    switch (kind)
    {
    case 0:
    {
        const Spot& layer = pick(fresh);
        PlanClick(PointIn(*layer.control, layer.name), "left");
        break;
    }
    case 1:
    {
        const std::string item = pick(items);
        std::vector<Spot> untried;
        for (const Spot& layer : layers)
            if (tried.count(item + " on " + layer.name) == 0)
                untried.push_back(layer);
        // Once the item has been tried on every layer, any layer will do.
        const Spot& onto = pick(untried.empty() ? layers : untried);
        // Recorded when planned, unlike clicks, which are recorded at the press.
        m_tried[place].insert(item + " on " + onto.name);
        PlanUseItem(item, onto);
        break;
    }
    default:
    {
        const Spot& way = pick(ways);
        // The suffix marks the click in the log as a way out.
        PlanClick(PointIn(*way.control, way.name + " (a way out)"), "left");
        break;
    }
    }
    return true;
}

std::vector<RandomPlayer::Spot> RandomPlayer::PlaceLayers() const
{
    std::vector<Spot> layers;
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    if (logic == nullptr)
        return layers;
    const VovizUrozez::Subscreen* closeUp = OpenCloseUp(*logic);
    // The close-up's scene when one is open, else the location's.
    const SceneTools::ScenePlayer* scene =
        closeUp != nullptr ? &closeUp->GetPlayer() : logic->GetLocationScene();
    if (scene == nullptr)
        return layers;
    // Read once, so every Spot name shares the same place.
    const std::string place = Place();
    for (const auto& layer : scene->GetLayers().GetLayers())
    {
        // A close-up's close control and its darkening around it lead out.
        if (closeUp != nullptr && (layer->GetMouseControl() == &closeUp->GetCloseButton() ||
                                   layer.get() == &closeUp->GetDarkeningLayer()))
            continue;
        if (IsClickable(layer->GetMouseControl()))
            layers.push_back({place + ":" + layer->GetPath(), layer->GetMouseControl()});
    }
    return layers;
}

std::vector<RandomPlayer::Spot> RandomPlayer::WaysOut() const
{
    std::vector<Spot> ways;
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    if (logic == nullptr)
        return ways;
    // With a close-up open, its close control is the only way out; otherwise each clickable
    // location layer with a go_to attribute counts.
    if (const VovizUrozez::Subscreen* closeUp = OpenCloseUp(*logic); closeUp != nullptr)
    {
        if (IsClickable(&closeUp->GetCloseButton()))
            ways.push_back({closeUp->GetName() + ":close", &closeUp->GetCloseButton()});
    }
    else if (logic->GetLocationScene() != nullptr)
    {
        for (const auto& layer : logic->GetLocationScene()->GetLayers().GetLayers())
        {
            if (layer->GetNode().HasAttribute("go_to") && IsClickable(layer->GetMouseControl()))
                ways.push_back(
                    {logic->GetPlace() + ":" + layer->GetPath(), layer->GetMouseControl()});
        }
    }
    return ways;
}

std::vector<std::string> RandomPlayer::BarItems() const
{
    std::vector<std::string> items;
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    const TheGame::Inventory* bar = logic != nullptr ? logic->GetInventory() : nullptr;
    // No item is offered while the bar is hidden, not taking input, or already has an item in
    // hand.
    if (bar == nullptr || !bar->IsVisible() || !bar->IsAcceptingInput() ||
        bar->GetItemInHand() != nullptr)
        return items;
    for (const auto& slot : bar->GetSlots())
    {
        const VovizUrozez::InventoryItemManager* item = slot->GetItemManager();
        // Only a whole item in its slot comes up at a click.
        if (item != nullptr &&
            item->GetState() == VovizUrozez::InventoryItemManager::STATE_IN_SLOT &&
            item->GetCount() >= item->GetInfo().GetTotalCount())
            items.push_back(item->GetInfo().GetName());
    }
    return items;
}

bool RandomPlayer::SlotPoint(const std::string& item, Target& point) const
{
    const TheGame::GameLogic* logic = LoadedLogic(m_driver);
    const TheGame::Inventory* bar = logic != nullptr ? logic->GetInventory() : nullptr;
    const VovizUrozez::InventorySlotBase* slot = bar != nullptr ? bar->FindSlot(item) : nullptr;
    if (slot == nullptr || slot->GetWindow() == nullptr)
        return false;
    const ZephraEngine::GUIWindow& window = *slot->GetWindow();
    // The slot's position plus half its size.
    const ZephraEngine::Vector2 middle = window.GetAbsolutePosition() + window.GetSize() * 0.5f;
    point.name = "inventory:" + item;
    // Converted and clamped as in PointIn.
    m_driver.ToWindow(middle.x, middle.y, point.x, point.y);
    const ZephraEngine::Window& screen = *ZephraEngine::Window::instance;
    point.x = std::clamp(point.x, 0, static_cast<int>(screen.GetWidth()) - 1);
    point.y = std::clamp(point.y, 0, static_cast<int>(screen.GetHeight()) - 1);
    return true;
}

void RandomPlayer::PlanUseItem(const std::string& item, const Spot& onto)
{
    // The bar opens while the cursor is near the screen's bottom edge, and
    // its slots slide with it: each point is read when it is reached.
    m_plan.push_back(
        [this, item]
        {
            // Read when this step runs, not when planned, since the slots move as the bar opens.
            Target slot;
            if (!SlotPoint(item, slot))
            {
                // Clearing drops the rest of this plan, the final click included; the text still
                // goes to the log.
                m_plan.clear();
                return item + " is no longer in the bar";
            }
            // The bottom row of the window, below the slot, to make the bar open.
            m_driver.QueueMotion(slot.x,
                                 static_cast<int>(ZephraEngine::Window::instance->GetHeight()) - 1);
            return "move below " + slot.name + " to open the bar";
        });
    // Waits out the bar's opening before reading the slot again.
    PlanIdle(kBarOpenFrames);
    m_plan.push_back(
        [this, item]
        {
            Target slot;
            if (!SlotPoint(item, slot))
            {
                m_plan.clear();
                return item + " is no longer in the bar";
            }
            m_driver.QueueMotion(slot.x, slot.y);
            return "move to " + slot.name;
        });
    m_plan.push_back(
        [this, item]
        {
            // This press and release pick the item up; they are not recorded in m_tried, which the
            // caller updated.
            m_driver.QueueButton("left", true);
            m_heldButtons.push_back("left");
            return "left down on inventory:" + item + " (to pick it up)";
        });
    m_plan.push_back(
        [this]
        {
            m_driver.QueueButton("left", false);
            std::erase(m_heldButtons, std::string("left"));
            return std::string("left up");
        });
    // The click onto the layer carries the item in its name, which the tests look for as " (with
    // key)".
    PlanClick(PointIn(*onto.control, onto.name + " (with " + item + ")"), "left");
}

std::uint64_t RandomPlayer::ContentState()
{
    // Cached between digests: the first call computes and sets the counter to 1, the next 29
    // return the cached value, and the 31st computes again.
    if (m_sinceState > 0 && m_sinceState < kStateFrames)
    {
        ++m_sinceState;
        return m_state;
    }
    m_sinceState = 1;
    // FNV-1a over the names and values.
    std::uint64_t digest = 14695981039346656037ull;
    const auto add = [&digest](const std::string& text)
    {
        for (const char c : text)
            digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // A 0xff byte, never found in UTF-8 text, closes each string, so name "ab" with value "c"
        // digests differently from "a" with "bc".
        digest = (digest ^ 0xffu) * 1099511628211ull;
    };
    for (const auto& [name, value] : m_driver.Variables())
    {
        // Skips empty names and the engine's names, which start with '_'.
        if (name.empty() || name[0] == '_')
            continue;
        add(name);
        add(value);
    }
    // Progress may have given an old layer or item something new to do.
    if (digest != m_state)
        m_tried.clear();
    m_state = digest;
    return m_state;
}

} // namespace Soak
