#pragma once

// Reader of textures in the PVR container (52-byte version-2 header). Levels
// are turned into 32-bit RGBA images; PVRTC 2 and 4 bpp are decoded here.
// Level k is max(1, w >> k) x max(1, h >> k) pixels; PVRTC levels are stored
// at least 16 x 8 (2 bpp) or 8 x 8 (4 bpp) and cropped after decoding.

#include <cstdint>
#include <string>
#include <vector>

namespace ZephraEngine
{

class Image;

class FilePVR
{
public:
    static constexpr std::uint32_t kHeaderSize = 52;
    // Files up to this size are read at once by the file layer.
    static constexpr std::uint32_t kCacheLimit = 8388608;
    static constexpr std::uint32_t kFlagMipMaps = 0x100;

    // Opens a file through the file manager; throws FileError.
    explicit FilePVR(const std::string& fileName);
    // Reads a file already in memory; throws FileError.
    FilePVR(const std::wstring& name, std::vector<std::uint8_t> content);
    virtual ~FilePVR();

    FilePVR(const FilePVR&) = delete;
    FilePVR& operator=(const FilePVR&) = delete;

    // Fills image with level k as RGBA; logs and returns false on failure,
    // the image then released.
    bool ReadLevel(std::uint32_t level, Image& image);

    std::uint32_t GetWidth() const { return m_width; }
    std::uint32_t GetHeight() const { return m_height; }
    // The mip-map count when the header says mip maps are present, else 0,
    // never more than the full chain.
    std::uint32_t GetLevelCount() const;
    std::uint32_t GetPixelType() const { return m_flags & 0xFF; }
    // TextureFormat of the pixel type (0 when unknown); 3 once a level is read.
    std::uint32_t GetFormatCode() const { return m_formatCode; }

    std::uint32_t GetLevelWidth(std::uint32_t level) const;
    std::uint32_t GetLevelHeight(std::uint32_t level) const;
    // Bytes level k takes in the file.
    std::uint64_t GetLevelSize(std::uint32_t level) const;

private:
    void ReadHeader();

    std::wstring m_name;
    std::vector<std::uint8_t> m_content;
    std::uint32_t m_headerSize = 0;
    std::uint32_t m_height = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_mipMapCount = 0;
    std::uint32_t m_flags = 0;
    std::uint32_t m_bitsPerPixel = 0;
    std::uint32_t m_formatCode = 0;
};

} // namespace ZephraEngine
