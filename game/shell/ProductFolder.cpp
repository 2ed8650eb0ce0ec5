/*
 * Creates the product's output folder, trying the documents folder first and then the desktop, and
 * checks the digit-only ids used in file names.
 */
#include "game/shell/ProductFolder.h"

#include "engine/core/Error.h"
#include "engine/core/FileUtils.h"

using namespace ZephraEngine;

namespace TheGame
{
namespace
{

std::wstring MakeUnder(const std::wstring& base, const std::wstring& sub)
{
    // An empty base, or an Error thrown while creating a folder, gives an empty path, so
    // MakeProductFolder tries the desktop next.
    if (base.empty())
        return std::wstring();
    std::wstring folder = base + L"\\" + kProductFolderName;
    try
    {
        if (!IsDirectory(folder))
            CreateFolder(folder);
        folder += L"\\" + sub;
        if (!IsDirectory(folder))
            CreateFolder(folder);
    }
    catch (const Error&)
    {
        return std::wstring();
    }
    return folder;
}

} // namespace

std::wstring MakeProductFolder(const std::wstring& sub)
{
    const std::wstring folder = MakeUnder(GetDocumentsFolder(), sub);
    return folder.empty() ? MakeUnder(GetDesktopFolder(), sub) : folder;
}

bool IsExtrasId(const std::string& id)
{
    // Any character outside '0' to '9', including signs and spaces, fails the check.
    if (id.empty() || id.size() > 9)
        return false;
    for (const char c : id)
    {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace TheGame
