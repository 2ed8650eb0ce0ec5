// Bytes as the game's cursor file "data\cursors\cursors.xml", read as the
// cursor reads it at start; the abort of a broken file is allowed.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "game/shell/GUIGameCursor.h"

namespace
{

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = []
    {
        const auto path = std::filesystem::temp_directory_path() /
                          ("qm-fuzz-cursors-" + std::to_string(getpid()));
        std::filesystem::create_directories(path / "data" / "cursors");
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ZephraEngine::MessageManager log(L"fuzz", L"fuzz", false, false, L"");
    static ZephraEngine::FileManager files(compat::Utf8ToWide(Folder().string()), false);
    ZephraEngine::MessageManager::instance = &log;
    ZephraEngine::FileManager::instance = &files;
    std::ofstream(Folder() / "data" / "cursors" / "cursors.xml", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    compat::InvalidatePathCache();
    try
    {
        for (const auto& [name, info] : TheGame::GUIGameCursor::ReadCursorFile())
        {
            // Ids are positions: never more than the file's bytes.
            if (info.id > size)
                __builtin_trap();
        }
    }
    catch (const ZephraEngine::FatalError&)
    {
    }
    log.ClearFrameMessages();
    return 0;
}
