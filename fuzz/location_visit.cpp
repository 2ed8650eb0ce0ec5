// A visit of a location whose saved files come from the input: the camera
// file (.caf), the location scene's state (.scf) and the gameplay's variables
// (_variables.ffs), cut as LocationVisitInput says. The location loads and
// is deleted; saved data never ends the program, so no error may escape,
// FatalError included, and nothing may crash or hang.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "fuzz/LocationVisitInput.h"
#include "game/logic/GameLogic.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "tests/support/logic/GameLogicHarness.h"

namespace
{

constexpr const char* kPlace = "field";

TestSupport::GameLogicHarness& Harness()
{
    static TestSupport::GameLogicHarness* harness = []
    {
        auto* made = new TestSupport::GameLogicHarness();
        made->AddStages(
            {"<stage place=\"field\" scene_folder=\"field\" scene_file=\"field.xml\"/>"});
        made->Write("data/scenes/field/field.xml",
                    "<scene><layers><door position=\"10 10\" size=\"40 40\" "
                    "shader=\"location/crate\"/></layers><maps/><scripts/></scene>");
        made->Start();
        return made;
    }();
    return *harness;
}

void Write(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TestSupport::GameLogicHarness& harness = Harness();
    const LocationVisitInput input = LocationVisitInput::Cut(data, size);
    const std::filesystem::path folder = harness.GameplayFolder();
    Write(folder / (std::string(kPlace) + "_animation.caf"), input.camera);
    Write(folder / (std::string(kPlace) + ".scf"), input.scene);
    Write(folder / "_variables.ffs", input.variables);
    compat::InvalidatePathCache();
    {
        std::unique_ptr<TheGame::GameLogic> logic = harness.Make(kPlace);
        if (harness.LoadFully(*logic) < 0)
            __builtin_trap();
    }
    ZephraEngine::MessageManager::instance->ClearFrameMessages();
    return 0;
}
