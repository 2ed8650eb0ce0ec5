#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "compat/pyro/Pyro.h"

namespace ZephraEngine
{
class FileBinary;
}

namespace TheGame
{

// The particle kit's view of one content file, opened through the file
// manager. Nothing thrown by the engine reaches the kit.
class PyroFileIO : public PyroParticles::IPyroFileIO
{
public:
    static constexpr std::uint32_t kCacheLimit = 0x200000;

    // Throws FileError when the path is refused or the file cannot be opened.
    explicit PyroFileIO(const std::string& path);
    ~PyroFileIO() override;

    PyroFileIO(const PyroFileIO&) = delete;
    PyroFileIO& operator=(const PyroFileIO&) = delete;

    // Up to size bytes; fewer at the end of the file.
    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    // Not supported: 0.
    std::uint32_t Write(const void* buffer, std::uint32_t size) override;
    // Kit origins 0 start, 1 current, 2 end (position = size - offset, as
    // the engine counts); any other origin counts as start. -1 when the
    // position had to be clamped.
    int Seek(std::int32_t offset, int origin) override;
    std::uint32_t Tell() override;

private:
    std::unique_ptr<ZephraEngine::FileBinary> m_file;
};

} // namespace TheGame
