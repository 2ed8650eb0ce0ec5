/*
 * Loads a DXTn-compressed DDS texture, from a resource file or from bytes in memory, and hands its
 * mipmap levels to images. Both constructors read the header at once, so an unsupported file
 * throws before any level is asked for. They also choose whether levels go to the device as blocks
 * or are decoded to 32-bit pixels. The payload after the header is either snappy-compressed or
 * raw. Unpack turns it into the level chain on the first ReadLevel and keeps the result for later
 * levels.
 */
#include "engine/resources/FileDDS.h"

#include <algorithm>
#include <cstring>

#include <snappy.h>

#include "engine/core/Error.h"
#include "engine/resources/ByteReader.h"
#include "engine/resources/DxtDecoder.h"
#include "engine/resources/Image.h"
#include "engine/resources/ImageFiles.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

constexpr std::uint32_t FourCC(char a, char b, char c, char d)
{
    // The first character goes into the lowest byte.
    return std::uint32_t(std::uint8_t(a)) | (std::uint32_t(std::uint8_t(b)) << 8) |
           (std::uint32_t(std::uint8_t(c)) << 16) | (std::uint32_t(std::uint8_t(d)) << 24);
}

const wchar_t* const kNotDxtText = L"DDS format not supported (only DXTn)!";

// snappy expands at most about 22 times, so a chain larger than this many
// times the payload cannot be in it.
constexpr std::uint64_t kMaxExpansion = 32;

std::uint32_t FullChainLength(std::uint32_t width, std::uint32_t height)
{
    std::uint32_t levels = 1;
    // Halving the larger side down to 1 counts the levels: 256 x 64 gives 9.
    for (std::uint32_t size = std::max(width, height); size > 1; size /= 2)
        ++levels;
    return levels;
}

// The level count the header gives, before it is capped at the full chain.
std::uint32_t StoredLevelCount(const FileDDS& file)
{
    // A count of 0 with the flag set is taken as 1.
    return (file.GetFlags() & FileDDS::kFlagMipMapCount)
               ? std::max<std::uint32_t>(file.GetMipMapCount(), 1)
               : 1;
}

} // namespace

FileDDS::FileDDS(const std::string& fileName)
{
    ResourceFile file = ReadResourceFile(fileName, kCacheLimit);
    m_name = std::move(file.name);
    m_content = std::move(file.content);
    ReadHeader(CurrentTextureDeviceCaps());
}

FileDDS::FileDDS(const std::wstring& name, std::vector<std::uint8_t> content,
                 const TextureDeviceCaps& caps)
    : m_name(name), m_content(std::move(content))
{
    ReadHeader(caps);
}

FileDDS::~FileDDS() = default;

void FileDDS::ReadHeader(const TextureDeviceCaps& caps)
{
    ByteReader reader(m_content.data(), m_content.size());
    std::uint32_t magic = 0;
    std::uint32_t headerSize = 0;
    // If the reader refuses any read, skip or seek, a format error is thrown.
    if (!reader.ReadU32(magic) || !reader.ReadU32(headerSize) || !reader.ReadU32(m_flags) ||
        !reader.ReadU32(m_height) || !reader.ReadU32(m_width) || !reader.Skip(8) ||
        !reader.ReadU32(m_mipMapCount) || !reader.Skip(44 + 4) ||
        !reader.ReadU32(m_pixelFormatFlags) || !reader.ReadU32(m_fourCC) ||
        !reader.Seek(kHeaderSize))
        throw FileError(IncorrectFormatText(m_name));
    if ((m_pixelFormatFlags & kPixelFormatFourCC) == 0)
        throw FileError(kNotDxtText);
    static const std::uint32_t kCodes[5] = {FourCC('D', 'X', 'T', '1'), FourCC('D', 'X', 'T', '2'),
                                            FourCC('D', 'X', 'T', '3'), FourCC('D', 'X', 'T', '4'),
                                            FourCC('D', 'X', 'T', '5')};
    // Each of the five codes maps to its kind, 1 to 5. For any other code m_dxtKind keeps the 0
    // that the check below tests for.
    for (std::uint32_t kind = 1; kind <= 5; ++kind)
        if (m_fourCC == kCodes[kind - 1])
            m_dxtKind = kind;
    // Any other code has no decoder: refused rather than shown as garbage.
    if (m_dxtKind == 0)
        throw FileError(kNotDxtText);
    if (!IsAcceptableImageSize(GetWidth(), GetHeight()))
        throw FileError(IncorrectFormatText(m_name));
    // Without the device's format the blocks are decoded here instead.
    m_formatCode = caps.SupportsDxt(m_dxtKind) ? 6 + m_dxtKind : 3;
}

std::uint32_t FileDDS::GetWidth() const
{
    // Without the width flag, or with a stored width of 0, the width is 1.
    return (m_flags & kFlagWidth) ? std::max<std::uint32_t>(m_width, 1) : 1;
}

std::uint32_t FileDDS::GetHeight() const
{
    return (m_flags & kFlagHeight) ? std::max<std::uint32_t>(m_height, 1) : 1;
}

std::uint32_t FileDDS::GetLevelCount() const
{
    return std::min(StoredLevelCount(*this), FullChainLength(GetWidth(), GetHeight()));
}

std::uint32_t FileDDS::GetLevelWidth(std::uint32_t level) const
{
    // Shifts of 32 or more are avoided, and a level is never narrower than 1: width 100 gives 12
    // at level 3 and 1 at level 7.
    return level >= 32 ? 1 : std::max<std::uint32_t>(GetWidth() >> level, 1);
}

std::uint32_t FileDDS::GetLevelHeight(std::uint32_t level) const
{
    return level >= 32 ? 1 : std::max<std::uint32_t>(GetHeight() >> level, 1);
}

std::uint64_t FileDDS::GetLevelSize(std::uint32_t level) const
{
    return DxtLevelSize(m_dxtKind, GetLevelWidth(level), GetLevelHeight(level));
}

bool FileDDS::Unpack()
{
    if (m_unpacked)
        return true;
    std::uint64_t chain = 0;
    // Example: a 4 x 4 DXT1 file whose header says 5 levels is capped at 3 levels (4, 2, 1). The
    // chain is 24 bytes, and the stored size adds 2 one-block levels, for 40.
    for (std::uint32_t level = 0; level < GetLevelCount(); ++level)
        chain += GetLevelSize(level);
    // Levels a count beyond the full chain adds are 1 x 1, one block each:
    // their bytes are accepted and dropped. A payload of the capped chain
    // alone is taken as well.
    const std::uint64_t stored = chain + std::uint64_t(StoredLevelCount(*this) - GetLevelCount()) *
                                             DxtLevelSize(m_dxtKind, 1, 1);
    const char* payload = reinterpret_cast<const char*>(m_content.data()) + kHeaderSize;
    const std::size_t payloadSize = m_content.size() - kHeaderSize;
    std::size_t length = 0;
    // The claimed length is checked against the two expected sizes and the expansion bound before
    // the stream is validated and any memory is allocated.
    if (snappy::GetUncompressedLength(payload, payloadSize, &length) &&
        (length == chain || length == stored) &&
        length <= std::uint64_t(payloadSize) * kMaxExpansion &&
        snappy::IsValidCompressedBuffer(payload, payloadSize))
    {
        m_levels.resize(length);
        if (!snappy::RawUncompress(payload, payloadSize, reinterpret_cast<char*>(m_levels.data())))
        {
            m_levels.clear();
            return false;
        }
        // The surplus one-block levels at the end are cut off, leaving exactly the capped chain.
        if (length != chain)
        {
            m_levels.resize(chain);
            m_levels.shrink_to_fit();
        }
    }
    else if (payloadSize == chain || payloadSize == stored)
        m_levels.assign(m_content.begin() + kHeaderSize,
                        m_content.begin() + kHeaderSize + static_cast<std::ptrdiff_t>(chain));
    else
        return false;
    m_unpacked = true;
    return true;
}

bool FileDDS::ReadLevel(std::uint32_t level, Image& image)
{
    // An out-of-range level, or a payload that fits neither form, logs an error, releases the
    // image and returns false.
    if (level >= GetLevelCount() || !Unpack())
    {
        LogResourceError(IncorrectFormatText(m_name));
        image.Release();
        return false;
    }
    std::uint64_t offset = 0;
    // Levels lie back to back, so a level's offset is the sum of the sizes of the levels before
    // it.
    for (std::uint32_t k = 0; k < level; ++k)
        offset += GetLevelSize(k);
    const std::uint32_t width = GetLevelWidth(level);
    const std::uint32_t height = GetLevelHeight(level);
    const std::uint32_t size = static_cast<std::uint32_t>(GetLevelSize(level));
    const std::uint8_t* blocks = m_levels.data() + offset;
    if (m_formatCode != 3)
    {
        // The image takes the level's block bytes unchanged, created with that byte size and the
        // format code.
        image.Create(width, height, 32, true, size, static_cast<std::int32_t>(m_formatCode));
        std::memcpy(image.GetData(), blocks, size);
        return true;
    }
    // The size passed is width times height times 4, but never below 64.
    image.Create(width, height, 32, true, std::max<std::uint32_t>(width * height * 4, 64));
    DecodeDxtLevel(m_dxtKind, blocks, width, height, image);
    return true;
}

} // namespace ZephraEngine
