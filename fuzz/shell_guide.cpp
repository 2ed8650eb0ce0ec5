// The input as the strategy guide's file: parsed as the game reads it, then
// turned into chapters. Every picture name that survives must be one safe
// file name, and pages must be numbered 1, 2, 3, ... in order.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "fuzz/FuzzFile.h"
#include "game/shell/StrategyGuide.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    std::unique_ptr<GameTools::XMLNode<wchar_t>> root;
    try
    {
        GameTools::XMLParser().ParseFileBuffered(file.Path(), root);
    }
    catch (const ZephraEngine::FileError&)
    {
        // The game ends on a malformed guide.
        return 0;
    }
    const std::vector<TheGame::StrategyGuideChapter> chapters =
        TheGame::ReadStrategyGuide(root.get());
    std::uint32_t number = 0;
    for (const TheGame::StrategyGuideChapter& chapter : chapters)
    {
        for (const TheGame::StrategyGuidePage& page : chapter.pages)
        {
            if (page.number != ++number)
                __builtin_trap();
            for (const std::string& picture : page.pictures)
                if (!picture.empty() &&
                    !ZephraEngine::IsSafeFileName(ZephraEngine::NarrowToWide(picture)))
                    __builtin_trap();
        }
    }
    log.ClearFrameMessages();
    return 0;
}
