#pragma once

// The one conversion between narrow text (bytes) and wide text. Narrow text is
// UTF-8 by default; a Windows-1252 codec is available for code-page behaviour.
// Wide text is std::wstring holding Unicode code points; files carry UTF-16LE,
// converted by the helpers at the end of this header.

#include <cstddef>
#include <string>
#include <string_view>

namespace ZephraEngine
{

class TextCodec
{
public:
    virtual ~TextCodec() = default;

    // Decodes the character at the start of bytes, as mbtowc: returns the
    // number of bytes it took, or -1 when they cannot start a character.
    virtual int Decode(const char* bytes, std::size_t available, wchar_t& character) const = 0;
    // Appends the bytes of character, as wctomb; false when the codec cannot
    // represent it (nothing is appended).
    virtual bool Encode(wchar_t character, std::string& out) const = 0;
    // The longest byte sequence of one character (MB_CUR_MAX).
    virtual int MaxCharLength() const = 0;

    static const TextCodec& Utf8();
    static const TextCodec& Cp1252();

    // The codec every narrow/wide conversion of the engine uses.
    static const TextCodec& Current();
    static void SetCurrent(const TextCodec& codec);
};

// UTF-16 at the file boundary. Characters past U+FFFF become surrogate pairs;
// a lone surrogate is kept as its unit, so any unit sequence round-trips.
std::u16string WideToUtf16(std::wstring_view text);
std::wstring Utf16ToWide(std::u16string_view units);
// The number of UTF-16 units of text (length limits of files count these).
std::size_t Utf16Length(std::wstring_view text);

// Little-endian byte forms of the above.
std::string WideToUtf16LE(std::wstring_view text);
std::wstring Utf16LEToWide(const void* bytes, std::size_t unitCount);

} // namespace ZephraEngine
