// The input as a minigame's content: the first byte picks the game, the rest
// is its configuration file. A content fault ends in FatalError; nothing
// else may escape, crash, hang or allocate wildly, and a game that was made
// must run its frames.

#include <cstddef>
#include <cstdint>

#include "engine/core/Error.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/HeadlessCardPairs.h"
#include "fuzz/HeadlessMiniGame.h"
#include "fuzz/HeadlessSceneMiniGame.h"

namespace
{

// The circles puzzle's configuration; its frames fall back to the keeper's.
void Circles(TestSupport::HeadlessMiniGame& host, const FuzzFile& config)
{
    host.Variables().SetVar("workshop_sub_table_minigame_activate", "1");
    host.Make("workshop_sub_table_minigame", "workshop_sub_table_minigame",
              {{"config_file_name", config.ContentName()}});
    host.Frames(10);
    // A skip replays the sequence, which names only rings 0 to 6.
    host.Variables().SetVar("workshop_sub_table_minigame_skip_started", "1");
    host.Frames(30);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The card-pairs game reads its layout by name, the gears game looks its
    // layers up in a scene: hosts of their own.
    if (data[0] % 3 == 1)
    {
        TestSupport::CardPairsLayoutCase(data + 1, size - 1);
        return 0;
    }
    if (data[0] % 3 == 2)
    {
        TestSupport::GearsConfigCase(data + 1, size - 1);
        return 0;
    }
    UseRootFileManager();
    const FuzzFile config(data + 1, size - 1);
    if (!config.IsOpen())
        return 0;
    TestSupport::HeadlessMiniGame host;
    try
    {
        // One case per game; later games add theirs.
        switch (data[0] % 3)
        {
        case 0:
            Circles(host, config);
            break;
        }
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    return 0;
}
