/*
 * Loads the texture information table, either from its resource file or from bytes already in
 * memory, into a vector kept in file order, and answers name lookups through ResolveFile. Parse
 * checks the header, version and entry count before reading any entry. Any failure throws a
 * FileError that the constructors log, leaving the table empty rather than partly filled.
 * ResolveFile binary-searches the table, and for names it lacks it probes the resource files for
 * the picture and a separate alpha picture.
 */
#include "engine/resources/TextureInfoBox.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/ByteReader.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"

namespace ZephraEngine
{
namespace
{

// A string of the file: uint8 length counting the terminating zero, then the
// bytes. A length running past the data or a missing zero is a damaged file.
bool ReadEngineString(ByteReader& reader, std::string& text)
{
    std::uint8_t length = 0;
    // The length includes the zero, so 0 is refused. A length no larger than the remaining bytes
    // keeps start[length - 1] inside the data.
    if (!reader.ReadU8(length) || length == 0 || length > reader.GetRemaining())
        return false;
    const char* start = reinterpret_cast<const char*>(reader.GetCurrent());
    if (start[length - 1] != '\0')
        return false;
    // strlen stops at the first zero, so "ab\0cd\0" with length 6 is read as "ab" while all six
    // bytes are skipped.
    text.assign(start, std::strlen(start));
    reader.Skip(length);
    return true;
}

} // namespace

TextureInfoBox::TextureInfoBox()
{
    try
    {
        const ResourceFile file = ReadResourceFile(kFileName, 0);
        Parse(file.name, file.content);
    }
    catch (const FileError& error)
    {
        // Entries read before the failure are discarded, so a damaged file leaves no partial
        // table.
        m_entries.clear();
        LogResourceError(error.GetMessageText());
    }
}

TextureInfoBox::TextureInfoBox(const std::wstring& name, const std::vector<std::uint8_t>& content)
{
    try
    {
        Parse(name, content);
    }
    catch (const FileError& error)
    {
        m_entries.clear();
        LogResourceError(error.GetMessageText());
    }
}

TextureInfoBox::~TextureInfoBox() = default;

void TextureInfoBox::Parse(const std::wstring& name, const std::vector<std::uint8_t>& content)
{
    ByteReader reader(content.data(), content.size());
    std::uint32_t length = 0;
    char magic[5] = {};
    std::uint32_t version = 0;
    // The leading u32 must equal the whole content size, which also catches truncated files.
    if (!reader.ReadU32(length) || !reader.ReadBytes(magic, 5) ||
        std::memcmp(magic, "ZETSF", 5) != 0 || length != content.size())
        throw FileError(L"Incorrect '" + name + L"' file format");
    if (!reader.ReadU32(version) || version != kVersion)
        throw FileError(L"Incorrect '" + name + L"' format version, current is " +
                        std::to_wstring(kVersion));
    std::uint32_t count = 0;
    if (!reader.ReadU32(count))
        throw FileError(L"Incorrect '" + name + L"' file format");
    // Every entry takes at least 20 bytes, so a count the data cannot hold is
    // refused before anything is reserved.
    if (count > reader.GetRemaining() / 20)
        throw FileError(L"Incorrect '" + name + L"' file format");
    // Example: 1000 remaining bytes allow at most 50 entries.
    m_entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        TextureInfoEntry entry;
        if (!ReadEngineString(reader, entry.name) || !ReadEngineString(reader, entry.extension) ||
            !ReadEngineString(reader, entry.alphaSuffix) || !reader.ReadU32(entry.width) ||
            !reader.ReadU32(entry.height) || !reader.ReadU32(entry.bitsPerPixel) ||
            !reader.ReadU32(entry.formatCode) || !reader.ReadU8(entry.flag))
            throw FileError(L"Incorrect '" + name + L"' file format");
        m_entries.push_back(std::move(entry));
    }
}

const TextureInfoEntry* TextureInfoBox::ResolveFile(std::string* file, const std::string& name,
                                                    std::string* alpha) const
{
    // Entries are sorted in byte order; an unsorted file simply finds less.
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                        [](const TextureInfoEntry& entry, const std::string& key)
                                        { return entry.name < key; });
    // lower_bound finds the first entry not below name, and only an exact match counts.
    if (found != m_entries.end() && found->name == name)
    {
        if (file != nullptr)
            *file = name + found->extension;
        // An entry without an alpha suffix gives an empty alpha name, meaning no alpha picture.
        if (alpha != nullptr)
            *alpha = found->alphaSuffix.empty() ? std::string() : name + found->alphaSuffix;
        return &*found;
    }

    // The extensions are probed in this order and the first found wins. If none is found, the .bmp
    // name is still returned, like the constructor's fallback.
    static const char* const kExtensions[] = {".dds", ".jpg", ".tga", ".png", ".bmp"};
    std::string resolved = name + ".bmp";
    std::size_t which = 4;
    for (std::size_t i = 0; i < 5; ++i)
    {
        if (ResourceFileExists(name + kExtensions[i]))
        {
            resolved = name + kExtensions[i];
            which = i;
            break;
        }
    }
    std::string alphaFile;
    // Alpha pictures are looked for only beside .jpg and .bmp files, including the .bmp fallback.
    // Example: "wall" with wall.jpg and wall_alpha.tga present resolves to both.
    if (which == 1 || which == 4)
    {
        for (const char* extension : {".tga", ".jpg", ".bmp"})
        {
            if (ResourceFileExists(name + "_alpha" + extension))
            {
                alphaFile = name + "_alpha" + extension;
                break;
            }
        }
    }
    if (file != nullptr)
        *file = resolved;
    if (alpha != nullptr)
        *alpha = alphaFile;
    // Null tells the caller there is no cached size, so ReadInfo has to open the file.
    return nullptr;
}

} // namespace ZephraEngine
