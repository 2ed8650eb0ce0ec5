// The input is an inventory.xml: every child of its root is built as a
// catalogue entry and asked about icons, zones and sounds with every element
// name and attribute value of the input. Content faults end in FatalError;
// nothing else may escape, crash or hang.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "fuzz/FuzzFile.h"
#include "quests/InventoryItemInfo.h"
#include "scenes/SceneVariableManager.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;
using VovizUrozez::InventoryItemInfo;

namespace
{

// Walks the tree with an explicit stack rather than recursion, collecting every non-null element
// name and attribute value; duplicates are kept and siblings come out in reverse order.
std::vector<std::string> NamesOf(XMLNode<char>& root)
{
    std::vector<std::string> names;
    std::vector<XMLNode<char>*> pending{&root};
    while (!pending.empty())
    {
        XMLNode<char>* node = pending.back();
        pending.pop_back();
        if (node->GetName() != nullptr)
            names.emplace_back(node->GetName());
        for (const auto* record : node->GetAttributes())
            if (record->value != nullptr)
                names.emplace_back(record->value);
        for (const auto* record : node->GetChildren())
            pending.push_back(record->node);
    }
    return names;
}

// Asks icons for every count from -1 through one past the total, e.g. a total of 3 gives six calls
// from -1 to 4, then runs each name through apply, sound and zone marking, and ends by setting all
// names as pending zones.
void Ask(InventoryItemInfo& info, const std::vector<std::string>& names,
         SceneTools::SceneVariableManager& variables)
{
    for (std::int32_t count = -1; count <= info.GetTotalCount() + 1; ++count)
        info.GetIconName(variables, count);
    std::vector<std::string> pending;
    for (const std::string& name : names)
    {
        info.CanApplyTo(name, variables);
        info.GetUseSound(name);
        bool animated = false;
        info.MarkZoneUsed(name, animated);
        info.GetPendingZones(pending);
        // After each mark, "all zones used" must agree with an empty pending list.
        if (info.AreAllZonesUsed() != pending.empty())
            __builtin_trap();
    }
    info.SetPendingZones(names);
    info.GetPendingZones(pending);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    std::unique_ptr<XMLNode<char>> root;
    try
    {
        GameTools::XMLParser parser;
        parser.ParseFile(file.ContentName(), root);
    }
    catch (const ZephraEngine::FileError&)
    {
        // Input that does not parse is skipped.
        return 0;
    }
    if (root == nullptr)
        return 0;
    const std::vector<std::string> names = NamesOf(*root);
    SceneTools::SceneVariableManager variables;
    // Only every other name, from the first, is set to "1", so conditions read from the input meet
    // both set and unset variables.
    for (std::size_t i = 0; i < names.size(); i += 2)
        variables.SetVar(names[i], "1");
    for (const auto* record : root->GetChildren())
    {
        try
        {
            // Each child is built in its own try, so one entry failing does not stop the rest.
            InventoryItemInfo info(nullptr, *record->node);
            Ask(info, names, variables);
        }
        catch (const ZephraEngine::FatalError&)
        {
        }
    }
    return 0;
}
