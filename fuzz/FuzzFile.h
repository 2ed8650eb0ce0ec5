#pragma once

// The fuzz input as a file the engine can open by path, kept in memory.

#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "engine/core/FileManager.h"

// Publishes a file manager rooted at "/", so ContentName reaches the input.
inline void UseRootFileManager()
{
    static ZephraEngine::FileManager files(L"/", false);
    ZephraEngine::FileManager::instance = &files;
}

class FuzzFile
{
public:
    FuzzFile(const std::uint8_t* data, std::size_t size)
    {
        m_descriptor = memfd_create("fuzz", 0);
        if (m_descriptor >= 0 && size > 0 && write(m_descriptor, data, size) < 0)
            m_descriptor = -1;
    }
    ~FuzzFile()
    {
        if (m_descriptor >= 0)
            close(m_descriptor);
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    bool IsOpen() const { return m_descriptor >= 0; }
    std::wstring Path() const { return L"/proc/self/fd/" + std::to_wstring(m_descriptor); }
    std::string NarrowPath() const { return "/proc/self/fd/" + std::to_string(m_descriptor); }
    // The path as a content name: readers of content take names relative to
    // the base folder, which UseRootFileManager sets to "/".
    std::string ContentName() const { return NarrowPath().substr(1); }

private:
    int m_descriptor = -1;
};
