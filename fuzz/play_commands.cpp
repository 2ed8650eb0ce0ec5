// Sixty frames of play on a place of the sample with game variables from
// the input set before each frame: lines "name=value", an empty line ends a
// frame's set. A first line "@<place>" picks one of kPlaces (else the
// harbour). Lines starting with "!" act as the player before the frame:
// "!hint" and "!skip" press the panel's button (which is the skip button
// while a minigame runs; "!skip" first starts the porch's minigame),
// "!move x y" and "!click x y" move and click at GUI units, "!right" clicks
// the right button, "!hold <item>" takes one of kItems in hand. Only
// scripts set these variables, so a few are fatal by design (an unknown
// close-up or place); any other error, a crash or a hang is a fault.

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "compat/win32/WindowSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/platform/Window.h"
#include "game/logic/GameLogic.h"
#include "game/logic/Inventory.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/HintSystem.h"
#include "quests/InventoryState.h"
#include "quests/QuestGraph.h"
#include "quests/QuestItem.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SceneVariableManagerState.h"
#include "tests/support/logic/GameLogicHarness.h"
#include "tests/support/logic/HintStepFiles.h"
#include "tests/support/platform/SdlEvents.h"

namespace
{

constexpr int kFrames = 60;
// The sample's places, and the hint fixture's minigame porch and search.
constexpr std::array<std::string_view, 5> kPlaces = {"harbour", "shop", "porch", "attic", "yard"};
constexpr std::array<std::string_view, 5> kItems = {"rope", "lantern", "shell", "chart", "key"};
// The middle of the panel's hint and skip button.
constexpr int kButtonX = 960;
constexpr int kButtonY = 60;
// Clicks may fall a little off the screen.
constexpr int kLowest = -100;
constexpr int kHighest = 1200;

// The visit the game's frames update, and the fatal its update raised.
TheGame::GameLogic* g_logic = nullptr;
std::optional<std::wstring> g_fault;

TestSupport::GameLogicHarness& Harness()
{
    static TestSupport::GameLogicHarness* harness = []
    {
        auto* made = new TestSupport::GameLogicHarness();
        TestSupport::WriteHintPlaces(*made);
        // As in play: the menus are down. Their windows would take the
        // clicks, and their delete-player button would free the profile
        // under a visit the game's handler does not own here.
        made->SkipMenus();
        made->Start();
        // Updated as the game-logic handler does, inside the game's frame; a
        // fatal must not cross the frame, so it is kept for the input.
        made->RunEachFrame(
            []
            {
                if (g_logic == nullptr || g_fault)
                    return;
                try
                {
                    g_logic->Update();
                }
                catch (const ZephraEngine::FatalError& error)
                {
                    g_fault = error.GetMessageText();
                }
            });
        return made;
    }();
    return *harness;
}

// What each input starts from: the gameplay's variables, its inventory and
// which quests are solved.
struct Fresh
{
    SceneTools::SceneVariableManagerState variables;
    VovizUrozez::InventoryState inventory;
    std::map<std::string, bool, std::less<>> solved;
};

VovizUrozez::GameplayProgress& Gameplay()
{
    return Harness().Profile().GetCurrentGameplay();
}

const Fresh& FreshState()
{
    static const Fresh* fresh = []
    {
        auto* saved = new Fresh();
        Gameplay().GetVariables().SaveState(saved->variables);
        saved->inventory = Gameplay().GetInventoryState();
        for (const auto& [name, quest] : Gameplay().GetHintSystem()->GetQuestGraph().GetQuests())
            saved->solved.emplace(name, quest->IsSolved());
        return saved;
    }();
    return *fresh;
}

void Restore(const Fresh& fresh)
{
    Gameplay().GetVariables().LoadState(fresh.variables);
    Gameplay().GetInventoryState() = fresh.inventory;
    VovizUrozez::QuestGraph& quests = Gameplay().GetHintSystem()->GetQuestGraph();
    for (const auto& [name, quest] : quests.GetQuests())
    {
        const auto found = fresh.solved.find(name);
        quest->SetSolved(found != fresh.solved.end() && found->second);
    }
    quests.CountProgress();
}

// The fatal texts a script's command may earn, as the game writes them.
bool IsScriptFault(const std::wstring& text)
{
    constexpr std::array<std::wstring_view, 4> kBeginnings = {
        L"CloseSubscreen: Cannot find subscreen '",
        L"Cannot open subscreen '",
        L"Can't find level by place name '",
        L"Collecting collection piece: Cannot find layer ",
    };
    for (const std::wstring_view beginning : kBeginnings)
    {
        if (text.starts_with(beginning))
            return true;
    }
    return false;
}

std::uint32_t WindowId()
{
    return compat::WindowIdOf(ZephraEngine::Window::instance->GetHandle());
}

// GUI units grow upwards, the window's downwards.
void Move(int x, int y)
{
    TestSupport::PushMotion(WindowId(), x, 767 - y, 0, 0);
}

void Click(Uint8 button, int x, int y)
{
    Move(x, y);
    TestSupport::PushButton(WindowId(), button, true, x, 767 - y);
    TestSupport::PushButton(WindowId(), button, false, x, 767 - y);
}

// "x y" as two whole numbers within reach of the screen.
bool ReadPoint(std::string_view text, int& x, int& y)
{
    const char* end = text.data() + text.size();
    const std::from_chars_result first = std::from_chars(text.data(), end, x);
    if (first.ec != std::errc() || first.ptr == end || *first.ptr != ' ')
        return false;
    if (std::from_chars(first.ptr + 1, end, y).ec != std::errc())
        return false;
    x = std::clamp(x, kLowest, kHighest);
    y = std::clamp(y, kLowest, kHighest);
    return true;
}

void Act(TheGame::GameLogic& logic, std::string_view action)
{
    int x = 0;
    int y = 0;
    if (action == "hint")
    {
        Click(SDL_BUTTON_LEFT, kButtonX, kButtonY);
    }
    else if (action == "skip")
    {
        if (logic.GetPlace() == "porch")
            logic.GetLocationScene()->GetLayer("lever")->SetEnabled(true);
        Click(SDL_BUTTON_LEFT, kButtonX, kButtonY);
    }
    else if (action.starts_with("move ") && ReadPoint(action.substr(5), x, y))
    {
        Move(x, y);
    }
    else if (action.starts_with("click ") && ReadPoint(action.substr(6), x, y))
    {
        Click(SDL_BUTTON_LEFT, x, y);
    }
    else if (action == "right")
    {
        TestSupport::PushButton(WindowId(), SDL_BUTTON_RIGHT, true, 512, 384);
        TestSupport::PushButton(WindowId(), SDL_BUTTON_RIGHT, false, 512, 384);
    }
    else if (action.starts_with("hold ") &&
             std::find(kItems.begin(), kItems.end(), action.substr(5)) != kItems.end())
    {
        TheGame::Inventory& inventory = *logic.GetInventory();
        if (inventory.GetItemInHand() == nullptr)
            inventory.PickItem(inventory.AddItem(std::string(action.substr(5))));
    }
}

std::string_view PlaceOf(std::string_view& input)
{
    if (!input.starts_with('@'))
        return kPlaces[0];
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view name = input.substr(1, end - 1);
    input.remove_prefix(std::min(end + 1, input.size()));
    return std::find(kPlaces.begin(), kPlaces.end(), name) != kPlaces.end() ? name : kPlaces[0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TestSupport::GameLogicHarness& harness = Harness();
    const Fresh& fresh = FreshState();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string place(PlaceOf(input));
    SceneTools::SceneVariableManager& variables = Gameplay().GetVariables();
    {
        std::unique_ptr<TheGame::GameLogic> logic = harness.Make(place);
        try
        {
            if (harness.LoadFully(*logic) < 0)
                __builtin_trap();
        }
        catch (const ZephraEngine::FatalError&)
        {
            // Nothing the input sets reaches the load.
            __builtin_trap();
        }
        g_logic = logic.get();
        g_fault.reset();
        std::size_t at = 0;
        for (int frame = 0; frame < kFrames && !g_fault; ++frame)
        {
            while (at < input.size())
            {
                std::size_t end = input.find('\n', at);
                if (end == std::string_view::npos)
                    end = input.size();
                const std::string_view line = input.substr(at, end - at);
                at = end + 1;
                if (line.empty())
                    break;
                if (line.front() == '!')
                {
                    Act(*logic, line.substr(1));
                    continue;
                }
                const std::size_t equals = line.find('=');
                if (equals != std::string_view::npos && equals > 0)
                    variables.SetVar(line.substr(0, equals), line.substr(equals + 1));
            }
            harness.RunFrames(1);
            // The handler updates a finished visit no more.
            if (logic->GetStatus() == TheGame::PlayableGameLogic::kFinished)
                break;
        }
        g_logic = nullptr;
        if (g_fault && !IsScriptFault(*g_fault))
            __builtin_trap();
    }
    // The next input starts from a clean gameplay, with nothing queued.
    Restore(fresh);
    harness.DropLocationData();
    TestSupport::FlushSdlEvents();
    Move(512, 384);
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
    return 0;
}
