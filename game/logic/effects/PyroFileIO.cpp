/*
 * Adapts one engine FileBinary, opened with the file manager's OpenRead, to the kit's file
 * interface. Reads, seeks and Tell forward to it, writes return 0, and a read that throws reports
 * zero bytes.
 */
#include "game/logic/effects/PyroFileIO.h"

#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"

using namespace ZephraEngine;

namespace TheGame
{

PyroFileIO::PyroFileIO(const std::string& path)
    : m_file(FileManager::instance->OpenRead(path, kCacheLimit))
{
}

PyroFileIO::~PyroFileIO() = default;

std::uint32_t PyroFileIO::Read(void* buffer, std::uint32_t size)
{
    std::uint32_t read = 0;
    try
    {
        m_file->Read(buffer, size, 1, &read);
    }
    catch (...)
    {
        // The kit reports the short read itself.
        return 0;
    }
    return read;
}

std::uint32_t PyroFileIO::Write(const void*, std::uint32_t)
{
    return 0;
}

int PyroFileIO::Seek(std::int32_t offset, int origin)
{
    SeekOrigin engineOrigin = SEEK_ORIGIN_BEGIN;
    if (origin == 1)
        engineOrigin = SEEK_ORIGIN_CURRENT;
    else if (origin == 2)
        engineOrigin = SEEK_ORIGIN_END;
    // The engine's true becomes 0, the kit's success code, and false becomes -1.
    return m_file->Seek(offset, engineOrigin) ? 0 : -1;
}

std::uint32_t PyroFileIO::Tell()
{
    return m_file->Tell();
}

} // namespace TheGame
