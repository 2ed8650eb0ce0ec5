// The input as a level list: every element of it, at any depth, read as a
// location's entry with its subscreens. Missing attributes and nesting past
// the bound end in FatalError; nothing else may escape, crash or hang, and
// every path read is built under the scenes folder.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Error.h"
#include "fuzz/FuzzFile.h"
#include "quests/LocationInfo.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;

namespace
{

constexpr const char* kScenes = "data\\scenes\\";

void CheckPath(const std::string& path)
{
    if (!path.empty() && path.rfind(kScenes, 0) != 0)
        __builtin_trap();
}

void CheckSubscreen(const SubscreenInfo& subscreen, int depth)
{
    if (depth >= SubscreenInfo::kMaxDepth)
        __builtin_trap();
    CheckPath(subscreen.scenePath);
    CheckPath(subscreen.glintsPath);
    CheckPath(subscreen.hintsPath);
    for (const auto& child : subscreen.children)
        CheckSubscreen(*child, depth + 1);
}

void ReadEntry(GameTools::XMLNode<char>& node)
{
    try
    {
        const LocationInfo location(node);
        CheckPath(location.scenePath);
        CheckPath(location.itemsPath);
        for (const auto& subscreen : location.subscreens)
            CheckSubscreen(*subscreen, 0);
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    const FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFile(file.ContentName(), root);
    }
    catch (const ZephraEngine::Error&)
    {
        return 0;
    }
    if (root == nullptr)
        return 0;
    // Every element, walked without recursion.
    std::vector<GameTools::XMLNode<char>*> pending{root.get()};
    while (!pending.empty())
    {
        GameTools::XMLNode<char>* node = pending.back();
        pending.pop_back();
        if (node->GetName()[0] != '\0')
            ReadEntry(*node);
        for (const auto* child : node->GetChildren())
            pending.push_back(child->node);
    }
    return 0;
}
