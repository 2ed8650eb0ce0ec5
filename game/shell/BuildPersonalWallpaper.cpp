/*
 * Builds the personalised wallpaper bitmap. It parses the config XML, picks the element for the
 * requested size, and has a WallpaperTextItem draw text for the current profile onto the picture.
 * The result is saved in the product's Wallpaper folder. Any FileError along the way is logged and
 * turns into an empty return.
 */
#include "game/shell/BuildPersonalWallpaper.h"

#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/GameHandlerGameExtras.h"
#include "game/shell/ProductFolder.h"
#include "game/shell/Profile.h"
#include "game/shell/WallpaperTextItem.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TheGame
{

std::wstring BuildPersonalWallpaper(const std::wstring& picture, const std::wstring& config,
                                    GameHandlerGameExtras& extras, std::uint32_t sizeIndex)
{
    const std::wstring folder = MakeProductFolder(L"Wallpaper");
    // Without a folder of ours there is nowhere to write it: nothing is built.
    if (folder.empty())
    {
        MessageManager::instance->Warning(L"Custom Wallpaper: no folder to write it to");
        return std::wstring();
    }
    const std::wstring output = folder + L"\\image.bmp";
    try
    {
        std::unique_ptr<GameTools::XMLNode<char>> root;
        // A file that cannot be parsed throws FileError or leaves root null, and both end the
        // build below.
        GameTools::XMLParser().ParseFileBuffered(config, root);
        if (root == nullptr)
            throw FileError(L"No root element in '" + compat::DisplayPath(config) + L"'");
        // The size index picks the element, so index 2 looks for the child "id_2".
        const std::string name = "id_" + std::to_string(sizeIndex);
        GameTools::XMLNode<char>* element = root->GetChild(name.c_str());
        if (element == nullptr)
            throw FileError(L"No '" + NarrowToWide(name) + L"' in '" + compat::DisplayPath(config) +
                            L"'");
        // dynamic_cast yields null when the current profile is not a Profile.
        WallpaperTextItem item(dynamic_cast<const Profile*>(extras.GetProfiles().GetCurrent()),
                               extras.GetTextTool());
        // Load, Render and Save depend on each other in this order; a FileError from any of them
        // skips the rest.
        item.Load(picture, *element);
        item.Render();
        item.Save(output);
    }
    catch (const FileError& error)
    {
        // Only FileError is caught here. The message is logged and the caller gets no path.
        MessageManager::instance->Error(error.GetMessageText());
        return std::wstring();
    }
    // Reached only when the save finished without a FileError.
    return output;
}

} // namespace TheGame
