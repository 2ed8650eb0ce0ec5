/*
 * Converts between narrow byte text and wide text through two codecs kept as function-local
 * statics: a UTF-8 codec that delegates to the compat helpers and a one-byte Windows-1252 codec
 * with a 32-entry lookup for 0x80-0x9F. A file-scope pointer names the codec in use. It starts at
 * UTF-8 and is rebound by SetCurrent. The UTF-16 helpers split code points above U+FFFF into
 * surrogate pairs and join them again, and the little-endian helpers lay each unit out low byte
 * first.
 */
#include "engine/core/TextCodec.h"

#include <array>

#include "compat/win32/Unicode.h"

namespace ZephraEngine
{
namespace
{

class Utf8Codec final : public TextCodec
{
public:
    // Writes character only when the compat decoder reports a positive byte count; any other count
    // is passed through and the caller's character is left as it was.
    int Decode(const char* bytes, std::size_t available, wchar_t& character) const override
    {
        char32_t decoded = 0;
        const int used = compat::DecodeUtf8(bytes, available, decoded);
        if (used > 0)
            character = static_cast<wchar_t>(decoded);
        return used;
    }

    bool Encode(wchar_t character, std::string& out) const override
    {
        return compat::AppendUtf8(out, static_cast<char32_t>(character));
    }

    // Four bytes is the longest UTF-8 sequence, needed for code points above U+FFFF.
    int MaxCharLength() const override { return 4; }
};

// Windows-1252: Latin-1 with printable characters in 0x80-0x9F; five bytes of
// that range are unassigned.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

class Cp1252Codec final : public TextCodec
{
public:
    // Every accepted byte is one character: bytes below 0x80 and from 0xA0 up map to the same code
    // point, and 0x80-0x9F go through the table, where a zero entry makes the byte undecodable.
    // Example: byte 0xE9 yields U+00E9 and returns 1.
    int Decode(const char* bytes, std::size_t available, wchar_t& character) const override
    {
        // An empty input has no first byte to read.
        if (available == 0)
            return -1;
        const auto byte = static_cast<unsigned char>(bytes[0]);
        if (byte >= 0x80 && byte < 0xA0)
        {
            const char16_t mapped = kCp1252High[byte - 0x80];
            if (mapped == 0)
                return -1;
            character = static_cast<wchar_t>(mapped);
            return 1;
        }
        character = static_cast<wchar_t>(byte);
        return 1;
    }

    bool Encode(wchar_t character, std::string& out) const override
    {
        // The identity ranges are tried first, so the table search below runs only for the
        // remaining characters.
        if ((character >= 0 && character < 0x80) || (character >= 0xA0 && character <= 0xFF))
        {
            out += static_cast<char>(character);
            return true;
        }
        // Linear search over the 32 entries; a match at index i becomes byte 0x80 + i. Zero
        // entries are skipped so an unassigned slot can never be chosen.
        for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        {
            if (kCp1252High[i] != 0 && static_cast<wchar_t>(kCp1252High[i]) == character)
            {
                out += static_cast<char>(0x80 + i);
                return true;
            }
        }
        return false;
    }

    int MaxCharLength() const override { return 1; }
};

// A pointer rather than a reference so SetCurrent can rebind it; both codecs it can point to are
// function-local statics that last until program exit.
const TextCodec* g_current = &TextCodec::Utf8();

} // namespace

const TextCodec& TextCodec::Utf8()
{
    // Built on first use, so it already exists when g_current's initializer calls this during
    // static initialization.
    static const Utf8Codec codec;
    return codec;
}

const TextCodec& TextCodec::Cp1252()
{
    static const Cp1252Codec codec;
    return codec;
}

const TextCodec& TextCodec::Current()
{
    return *g_current;
}

void TextCodec::SetCurrent(const TextCodec& codec)
{
    // Only the address is stored: the codec must outlive every later Current() call, which the
    // statics from Utf8() and Cp1252() do.
    g_current = &codec;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    // Each wide character yields one or two units, and values above U+10FFFF become U+FFFD.
    // Example: U+1F600 gives offset 0xF600, high unit 0xD800 + 0x3D = 0xD83D and low unit 0xDC00 +
    // 0x200 = 0xDE00.
    std::u16string units;
    // Reserved for one unit per character; surrogate pairs may grow it further.
    units.reserve(text.size());
    for (wchar_t character : text)
    {
        const auto value = static_cast<char32_t>(character);
        if (value < 0x10000)
        {
            units += static_cast<char16_t>(value);
        }
        else if (value <= 0x10FFFF)
        {
            const char32_t offset = value - 0x10000;
            units += static_cast<char16_t>(0xD800 + (offset >> 10));
            units += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
        else
        {
            units += u'\uFFFD';
        }
    }
    return units;
}

std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        const char16_t unit = units[i];
        // A high surrogate is combined only with a directly following low surrogate; every other
        // unit, a lone surrogate included, is copied as it stands.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            const char32_t value = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                   (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            text += static_cast<wchar_t>(value);
            // Skips the low surrogate that was just consumed.
            ++i;
            continue;
        }
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

std::size_t Utf16Length(std::wstring_view text)
{
    std::size_t length = 0;
    for (wchar_t character : text)
    {
        const auto value = static_cast<char32_t>(character);
        // Must match WideToUtf16: two units exactly for U+10000..U+10FFFF, and one otherwise, also
        // for out-of-range values that become U+FFFD.
        length += (value >= 0x10000 && value <= 0x10FFFF) ? 2 : 1;
    }
    return length;
}

std::string WideToUtf16LE(std::wstring_view text)
{
    const std::u16string units = WideToUtf16(text);
    // Sized once and filled in place: a save's journal converts every path.
    std::string bytes(units.size() * 2, '\0');
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        // Low byte first: unit 0xD83D is stored as 0x3D, then 0xD8.
        bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
    }
    return bytes;
}

std::wstring Utf16LEToWide(const void* bytes, std::size_t unitCount)
{
    // bytes must hold at least 2 * unitCount bytes.
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::u16string units(unitCount, u'\0');
    for (std::size_t i = 0; i < unitCount; ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    // Reuses the surrogate pairing of Utf16ToWide.
    return Utf16ToWide(units);
}

} // namespace ZephraEngine
