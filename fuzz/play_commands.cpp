// Sixty frames of play on the sample harbour with game variables from the
// input set before each frame: lines "name=value", an empty line ends a
// frame's set. Only scripts set these variables, so a few are fatal by
// design (an unknown close-up or place); any other error, a crash or a hang
// is a fault.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "game/logic/GameLogic.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "scenes/SceneVariableManager.h"
#include "scenes/SceneVariableManagerState.h"
#include "tests/support/logic/GameLogicHarness.h"

namespace
{

constexpr int kFrames = 60;
constexpr const char* kPlace = "harbour";

TestSupport::GameLogicHarness& Harness()
{
    static TestSupport::GameLogicHarness* harness = []
    {
        auto* made = new TestSupport::GameLogicHarness();
        made->Start();
        return made;
    }();
    return *harness;
}

// The gameplay's variables before any input, for each input to start from.
const SceneTools::SceneVariableManagerState& Fresh()
{
    static const SceneTools::SceneVariableManagerState* state = []
    {
        auto* saved = new SceneTools::SceneVariableManagerState();
        Harness().Profile().GetCurrentGameplay().GetVariables().SaveState(*saved);
        return saved;
    }();
    return *state;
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TestSupport::GameLogicHarness& harness = Harness();
    const SceneTools::SceneVariableManagerState& fresh = Fresh();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    SceneTools::SceneVariableManager& variables =
        harness.Profile().GetCurrentGameplay().GetVariables();
    {
        std::unique_ptr<TheGame::GameLogic> logic = harness.Make(kPlace);
        if (harness.LoadFully(*logic) < 0)
            __builtin_trap();
        std::size_t at = 0;
        try
        {
            for (int frame = 0; frame < kFrames; ++frame)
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
                    const std::size_t equals = line.find('=');
                    if (equals != std::string_view::npos && equals > 0)
                        variables.SetVar(line.substr(0, equals), line.substr(equals + 1));
                }
                logic->Update();
                // The handler updates a finished visit no more.
                if (logic->GetStatus() == TheGame::PlayableGameLogic::kFinished)
                    break;
            }
        }
        catch (const ZephraEngine::FatalError& error)
        {
            if (!IsScriptFault(error.GetMessageText()))
                __builtin_trap();
        }
    }
    // The next input starts from a clean gameplay.
    variables.LoadState(fresh);
    harness.DropLocationData();
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
    return 0;
}
