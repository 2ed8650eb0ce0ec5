#pragma once

// Reader of the engine's DDS textures: DXT1..DXT5 only. The payload after the
// 128-byte header is one snappy stream holding every level back to back,
// level 0 first (a payload that is no snappy stream but has exactly the size
// of the levels is taken as it stands). Levels stay compressed when the
// device takes the format, else they are decoded to RGBA on the processor.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/TextureDeviceCaps.h"

namespace ZephraEngine
{

class Image;

class FileDDS
{
public:
    static constexpr std::uint32_t kHeaderSize = 128;
    // Files up to this size are read at once by the file layer.
    static constexpr std::uint32_t kCacheLimit = 8388608;
    static constexpr std::uint32_t kFlagHeight = 0x2;
    static constexpr std::uint32_t kFlagWidth = 0x4;
    static constexpr std::uint32_t kFlagMipMapCount = 0x20000;
    static constexpr std::uint32_t kPixelFormatFourCC = 0x4;

    // Opens a file through the file manager; throws FileError.
    explicit FileDDS(const std::string& fileName);
    // Reads a file already in memory; throws FileError.
    FileDDS(const std::wstring& name, std::vector<std::uint8_t> content,
            const TextureDeviceCaps& caps);
    virtual ~FileDDS();

    FileDDS(const FileDDS&) = delete;
    FileDDS& operator=(const FileDDS&) = delete;

    // Fills image with level k: compressed blocks (format codes 7..11) or
    // decoded RGBA pixels (format code 3). Logs and returns false on failure,
    // the image then released.
    bool ReadLevel(std::uint32_t level, Image& image);

    std::uint32_t GetFlags() const { return m_flags; }
    std::uint32_t GetHeaderWidth() const { return m_width; }
    std::uint32_t GetHeaderHeight() const { return m_height; }
    std::uint32_t GetMipMapCount() const { return m_mipMapCount; }
    // Width and height of level 0 (1 when the header's flag is missing).
    std::uint32_t GetWidth() const;
    std::uint32_t GetHeight() const;
    // Levels the file holds: the mip-map count when its flag is set, else 1,
    // never more than the full chain.
    std::uint32_t GetLevelCount() const;
    std::uint32_t GetFormatCode() const { return m_formatCode; }

    std::uint32_t GetLevelWidth(std::uint32_t level) const;
    std::uint32_t GetLevelHeight(std::uint32_t level) const;
    std::uint64_t GetLevelSize(std::uint32_t level) const;

private:
    void ReadHeader(const TextureDeviceCaps& caps);
    bool Unpack();

    std::wstring m_name;
    std::vector<std::uint8_t> m_content;
    std::uint32_t m_flags = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_mipMapCount = 0;
    std::uint32_t m_pixelFormatFlags = 0;
    std::uint32_t m_fourCC = 0;
    std::uint32_t m_dxtKind = 0;
    std::uint32_t m_formatCode = 0;
    bool m_unpacked = false;
    std::vector<std::uint8_t> m_levels;
};

} // namespace ZephraEngine
