// First byte 0: the rest is a quest file, a zero byte and a navigation file;
// a hint is asked from every location and the events are sent. Any other
// first byte: the rest is a state block read into a fixed graph. Content
// faults end in FatalError and damaged blocks in FileError; nothing else may
// escape, crash or hang.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "fuzz/FuzzFile.h"
#include "quests/HintSystem.h"
#include "scenes/SceneVariableManager.h"

using namespace VovizUrozez;

namespace
{

// Fixed graph for the state mode: quest a (dialog) in A, b (item) and c (click) in B, where c
// depends on a and b and is the final quest.
const char kQuests[] = "<q final_quest=\"c\"><A><a type=\"dialog\" dialog=\"d\"/></A>"
                       "<B><b type=\"inventory_item\" inventory_item=\"key\"/>"
                       "<c type=\"click\" click_layer=\"l\"><dependency><a/><b/></dependency></c>"
                       "</B></q>";
// A leads to B through layer toB only under condition a; B leads back to A unconditionally.
const char kNavigation[] = "<n><A><B layer=\"toB\" condition=\"a\"/></A><B><A/></B></n>";

// Asks a hint for every location, feeds every quest name to all three events (as item, game and
// target alike), then asks again, so hints are read in both the starting and the changed state.
void AskEverything(HintSystem& hints)
{
    std::vector<std::string> names;
    for (const auto& [name, location] : hints.GetNavigationGraph().GetLocations())
        names.push_back(name);
    for (const std::string& name : names)
    {
        HintResult result;
        hints.GetHint(name, result);
    }
    for (const auto& [name, quest] : hints.GetQuestGraph().GetQuests())
    {
        hints.OnItemCollected(name);
        hints.OnMiniGameCompleted(name);
        hints.OnItemApplied(name, name);
    }
    for (const std::string& name : names)
    {
        HintResult result;
        hints.GetHint(name, result);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no mode byte to read.
    if (size == 0)
        return 0;
    UseRootFileManager();
    SceneTools::SceneVariableManager variables;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] == 0)
    {
        // Splits at the first zero byte; with none, the whole rest is quest text and the
        // navigation text is empty, e.g. 00 'Q' 00 'N' gives "Q" and "N".
        const std::size_t split = rest.find('\0');
        const std::string questText = rest.substr(0, split);
        const std::string navigationText = split == std::string::npos ? "" : rest.substr(split + 1);
        FuzzFile questFile(reinterpret_cast<const std::uint8_t*>(questText.data()),
                           questText.size());
        FuzzFile navigationFile(reinterpret_cast<const std::uint8_t*>(navigationText.data()),
                                navigationText.size());
        if (!questFile.IsOpen() || !navigationFile.IsOpen())
            return 0;
        try
        {
            HintSystem hints(variables, navigationFile.ContentName(), questFile.ContentName());
            AskEverything(hints);
        }
        catch (const ZephraEngine::FatalError&)
        {
        }
        return 0;
    }

    // sizeof counts the terminating zero, so one is taken off to keep it out of the file.
    FuzzFile questFile(reinterpret_cast<const std::uint8_t*>(kQuests), sizeof kQuests - 1);
    FuzzFile navigationFile(reinterpret_cast<const std::uint8_t*>(kNavigation),
                            sizeof kNavigation - 1);
    FuzzFile state(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    if (!questFile.IsOpen() || !navigationFile.IsOpen() || !state.IsOpen())
        return 0;
    // Outside any try: the fixed files must always load, so a FatalError here escapes and counts
    // as a finding.
    HintSystem hints(variables, navigationFile.ContentName(), questFile.ContentName());
    // One character per quest, in the map's order, recording which quests are solved before the
    // state is read.
    std::string before;
    for (const auto& [name, quest] : hints.GetQuestGraph().GetQuests())
        before += quest->IsSolved() ? '1' : '0';
    try
    {
        ZephraEngine::FileBinary stream(state.Path(), false, 1 << 20, 0);
        hints.GetQuestGraph().LoadState(stream);
    }
    catch (const ZephraEngine::FileError&)
    {
        // A damaged block applies nothing.
        std::string after;
        // After a FileError the solved flags must match the ones recorded before the load, so a
        // failing load changes nothing; a successful load is not compared.
        for (const auto& [name, quest] : hints.GetQuestGraph().GetQuests())
            after += quest->IsSolved() ? '1' : '0';
        if (after != before)
            __builtin_trap();
    }
    // Hints are asked whichever way the load ended.
    AskEverything(hints);
    return 0;
}
