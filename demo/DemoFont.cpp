/*
 * Copies the prebuilt font folder into the engine's data tree and returns the data-relative path
 * the font is loaded from.
 */
#include "demo/DemoFont.h"

#include "engine/core/FileUtils.h"
#include "engine/core/StringUtils.h"

namespace QuillmoraDemo
{

std::string InstallDemoFont(const std::wstring& baseFolder)
{
    const std::string folder = std::string("data\\fonts\\") + kDemoFontName;
    const std::wstring target = baseFolder + L"\\" + ZephraEngine::NarrowToWide(folder);
    ZephraEngine::CreateFolderChain(target);
    ZephraEngine::CopyFolderTo(ZephraEngine::NarrowToWide(QM_DEMO_FONT_FOLDER), target);
    return folder;
}

} // namespace QuillmoraDemo
