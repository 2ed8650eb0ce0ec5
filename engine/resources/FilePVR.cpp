/*
 * Reads a version-2 PVR texture held whole in memory and hands out its levels as 32-bit RGBA
 * images. The constructors take the file into memory and check the header, refusing bad ones with
 * FileError. ReadLevel then finds a level by adding the sizes of the levels before it to the
 * header size, checks that it lies inside the content, and converts it. RGBA8888 is copied as it
 * stands, RGBA4444 has its nibbles expanded, and the two PVRTC types are decoded, with padded
 * storage cropped. GetLevelSize is the only source of level sizes, so the offsets and the bounds
 * check agree.
 */
#include "engine/resources/FilePVR.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/resources/ByteReader.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/PvrtcDecoder.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

constexpr std::uint32_t kTypePvrtc2 = 0x18;
constexpr std::uint32_t kTypePvrtc4 = 0x19;
constexpr std::uint32_t kTypeRgba4444 = 0x10;
constexpr std::uint32_t kTypeRgba8888 = 0x12;

// Maps the header's pixel type to a format code. 0x0C and 0x0D give the same codes as the two
// PVRTC types, and any type not listed gives 0.
std::uint32_t FormatCodeOfType(std::uint32_t type)
{
    switch (type)
    {
    case 0x0C:
    case 0x18:
        return 12;
    case 0x0D:
    case 0x19:
        return 13;
    case 0x10:
        return 4;
    case 0x11:
        return 5;
    case 0x12:
        return 3;
    case 0x15:
        return 1;
    default:
        return 0;
    }
}

bool IsPowerOfTwoSize(std::uint32_t n)
{
    // n & (n - 1) clears the lowest set bit, so it is 0 only for a single bit: 64 & 63 = 0, but 96
    // & 95 = 64. Zero is excluded on its own.
    return n != 0 && (n & (n - 1)) == 0;
}

// PVRTC storage of a level: at least 16 x 8 blocks' worth for 2 bpp, 8 x 8
// for 4 bpp.
std::uint32_t StoredWidth(std::uint32_t type, std::uint32_t width)
{
    return type == kTypePvrtc2 ? std::max<std::uint32_t>(width, 16)
                               : std::max<std::uint32_t>(width, 8);
}

} // namespace

FilePVR::FilePVR(const std::string& fileName)
{
    ResourceFile file = ReadResourceFile(fileName, kCacheLimit);
    m_name = std::move(file.name);
    m_content = std::move(file.content);
    ReadHeader();
}

FilePVR::FilePVR(const std::wstring& name, std::vector<std::uint8_t> content)
    : m_name(name), m_content(std::move(content))
{
    ReadHeader();
}

FilePVR::~FilePVR() = default;

void FilePVR::ReadHeader()
{
    // The seven fields are read in file order; the data size is read only to step past it. The
    // content must also reach 52 bytes even when these fields fit.
    ByteReader reader(m_content.data(), m_content.size());
    std::uint32_t dataSize = 0;
    if (!reader.ReadU32(m_headerSize) || !reader.ReadU32(m_height) || !reader.ReadU32(m_width) ||
        !reader.ReadU32(m_mipMapCount) || !reader.ReadU32(m_flags) || !reader.ReadU32(dataSize) ||
        !reader.ReadU32(m_bitsPerPixel) || m_content.size() < kHeaderSize)
        throw FileError(IncorrectFormatText(m_name));
    // ReadLevel starts the first level at the header size, so a value below 52 or past the content
    // is refused.
    if (m_headerSize < kHeaderSize || m_headerSize > m_content.size() ||
        !IsAcceptableImageSize(m_width, m_height))
        throw FileError(IncorrectFormatText(m_name));
    const std::uint32_t type = GetPixelType();
    if ((type == kTypePvrtc2 || type == kTypePvrtc4) &&
        (!IsPowerOfTwoSize(m_width) || !IsPowerOfTwoSize(m_height)))
        throw FileError(IncorrectFormatText(m_name));
    m_formatCode = FormatCodeOfType(type);
}

std::uint32_t FilePVR::GetLevelCount() const
{
    // Without the mip-map flag the count is 0, not 1; ReadLevel treats that as a single level.
    if ((m_flags & kFlagMipMaps) == 0)
        return 0;
    // full counts the levels down to 1 pixel on the longer side. For 256 x 64, 256 is halved eight
    // times, so full = 9 and a header count of 20 is cut to 9.
    std::uint32_t full = 1;
    for (std::uint32_t size = std::max(m_width, m_height); size > 1; size /= 2)
        ++full;
    return std::min(m_mipMapCount, full);
}

std::uint32_t FilePVR::GetLevelWidth(std::uint32_t level) const
{
    // Shifting a 32-bit value by 32 or more is undefined in C++, so such levels are answered as 1
    // directly.
    return level >= 32 ? 1 : std::max<std::uint32_t>(m_width >> level, 1);
}

std::uint32_t FilePVR::GetLevelHeight(std::uint32_t level) const
{
    return level >= 32 ? 1 : std::max<std::uint32_t>(m_height >> level, 1);
}

std::uint64_t FilePVR::GetLevelSize(std::uint32_t level) const
{
    const std::uint32_t type = GetPixelType();
    const std::uint64_t width = GetLevelWidth(level);
    const std::uint64_t height = GetLevelHeight(level);
    // The decoded types take their size from the type, not from the header's
    // bits-per-pixel field, so a wrong field cannot make a level overrun.
    switch (type)
    {
    // Level 3 of a 64 x 64 PVRTC 2 bpp texture is 8 x 8, stored as 16 x 8, so it takes 16 * 8 * 2
    // / 8 = 32 bytes.
    case kTypePvrtc2:
        return StoredWidth(type, static_cast<std::uint32_t>(width)) *
               std::max<std::uint64_t>(height, 8) * 2 / 8;
    case kTypePvrtc4:
        return StoredWidth(type, static_cast<std::uint32_t>(width)) *
               std::max<std::uint64_t>(height, 8) * 4 / 8;
    case kTypeRgba4444:
        return width * height * 2;
    case kTypeRgba8888:
        return width * height * 4;
    default:
        return (width * height * m_bitsPerPixel + 7) / 8;
    }
}

bool FilePVR::ReadLevel(std::uint32_t level, Image& image)
{
    const std::uint32_t type = GetPixelType();
    std::uint64_t offset = m_headerSize;
    // A file without the mip-map flag still has level 0. The offset loop stops at the level count,
    // so a huge level index costs few steps and is then refused below.
    const std::uint32_t levels = std::max<std::uint32_t>(GetLevelCount(), 1);
    for (std::uint32_t k = 0; k < level && k < levels; ++k)
        offset += GetLevelSize(k);
    const std::uint64_t size = GetLevelSize(level);
    const bool decoded = type == kTypePvrtc2 || type == kTypePvrtc4 || type == kTypeRgba4444 ||
                         type == kTypeRgba8888;
    if (!decoded)
    {
        LogResourceError(UnsupportedFormatText(m_name));
        image.Release();
        return false;
    }
    if (level >= levels || offset + size > m_content.size())
    {
        LogResourceError(IncorrectFormatText(m_name));
        image.Release();
        return false;
    }
    const std::uint32_t width = GetLevelWidth(level);
    const std::uint32_t height = GetLevelHeight(level);
    const std::uint8_t* source = m_content.data() + offset;
    image.Create(width, height, 32, true);
    std::uint8_t* out = image.GetData();
    const std::size_t pixels = std::size_t(width) * height;
    if (type == kTypeRgba8888)
        std::memcpy(out, source, pixels * 4);
    else if (type == kTypeRgba4444)
    {
        for (std::size_t i = 0; i < pixels; ++i, source += 2, out += 4)
        {
            const std::uint16_t v = LoadU16(source);
            // Each 4-bit channel, high nibble first, moves to the top of its byte, so 0xF becomes
            // 0xF0, not 0xFF. For example, v = 0xF80C gives 0xF0, 0x80, 0x00, 0xC0.
            out[0] = static_cast<std::uint8_t>(((v >> 12) & 0xF) << 4);
            out[1] = static_cast<std::uint8_t>(((v >> 8) & 0xF) << 4);
            out[2] = static_cast<std::uint8_t>(((v >> 4) & 0xF) << 4);
            out[3] = static_cast<std::uint8_t>((v & 0xF) << 4);
        }
    }
    else
    {
        // A level smaller than the stored minimum is decoded at the stored size into a scratch
        // buffer. Only its top-left width x height pixels are then copied out row by row, using
        // the stored width as the source pitch.
        const std::uint32_t storedWidth = StoredWidth(type, width);
        const std::uint32_t storedHeight = std::max<std::uint32_t>(height, 8);
        if (storedWidth == width && storedHeight == height)
            PvrtcDecompress(source, type == kTypePvrtc2, width, height, out);
        else
        {
            std::vector<std::uint8_t> padded(std::size_t(storedWidth) * storedHeight * 4);
            PvrtcDecompress(source, type == kTypePvrtc2, storedWidth, storedHeight, padded.data());
            for (std::uint32_t row = 0; row < height; ++row)
                std::memcpy(out + std::size_t(row) * width * 4,
                            padded.data() + std::size_t(row) * storedWidth * 4,
                            std::size_t(width) * 4);
        }
    }
    // From here on GetFormatCode reports the RGBA code, since the image holds RGBA whatever the
    // file's type.
    m_formatCode = 3;
    return true;
}

} // namespace ZephraEngine
