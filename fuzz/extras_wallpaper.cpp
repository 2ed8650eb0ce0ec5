// The input as a wallpaper configuration: parsed, each "id_<n>" loaded as the
// wallpaper builder loads it, and its numbers used on a text picture as the
// rendering uses them (cut, scaled, tinted, blended onto a small wallpaper).
// Nothing may escape but FileError, crash or allocate wildly.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <stdlib.h>

#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/resources/Image.h"
#include "fuzz/FuzzFile.h"
#include "game/shell/WallpaperTextItem.h"
#include "tools/GUITextTool.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

namespace
{

// The text tool reads its texts through the file manager: an empty game
// folder gives it none, which is all a wallpaper item needs here.
ZephraEngine::FileManager& EmptyGameFolder()
{
    static std::unique_ptr<ZephraEngine::FileManager> files = []
    {
        char pattern[] = "/tmp/extras_wallpaper_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::make_unique<ZephraEngine::FileManager>(std::filesystem::path(made).wstring(),
                                                           false);
    }();
    return *files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    ZephraEngine::MessageManager::instance = &log;
    ZephraEngine::FileManager::instance = &EmptyGameFolder();
    static const GUITools::GUITextTool texts;
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    try
    {
        GameTools::XMLParser().ParseFileBuffered(file.Path(), root);
    }
    catch (const ZephraEngine::FileError&)
    {
        return 0;
    }
    if (root == nullptr)
        return 0;
    for (int index = 0; index < 4; ++index)
    {
        GameTools::XMLNode<char>* element = root->GetChild(("id_" + std::to_string(index)).c_str());
        if (element == nullptr)
            continue;
        TheGame::WallpaperTextItem item(nullptr, texts);
        try
        {
            item.Load(L"", *element);
        }
        catch (const ZephraEngine::FileError&)
        {
            continue;
        }
        ZephraEngine::Image text;
        text.Create(64, 32, 32, true);
        text.Fill({0.0f, 0.0f, 0.0f, 0.0f});
        for (std::uint32_t row = 8; row < 20; ++row)
            for (std::uint32_t column = 10; column < 40; ++column)
                text.GetRow(row)[column * 4 + 3] = 255;
        std::int64_t x = item.GetX();
        std::int64_t y = item.GetY();
        TheGame::WallpaperTextItem::CropToText(text, x, y);
        TheGame::WallpaperTextItem::ScaleText(text, item.GetScale(), x, y);
        TheGame::WallpaperTextItem::Tint(text, item.GetColor());
        ZephraEngine::Image wallpaper;
        wallpaper.Create(80, 60, 24, true);
        wallpaper.Fill({0.2f, 0.3f, 0.4f, 1.0f});
        const auto clamp = [](std::int64_t value) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
        };
        wallpaper.DrawImage(text, clamp(x), clamp(y));
        const ZephraEngine::Color colour = item.GetColor();
        for (const float part : {colour.r, colour.g, colour.b, colour.a})
            if (!(part >= 0.0f && part <= 1.0f))
                __builtin_trap();
    }
    log.ClearFrameMessages();
    return 0;
}
