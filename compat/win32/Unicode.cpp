/*
 * Converts between UTF-8 bytes and wide strings one code point at a time. DecodeUtf8 reads one
 * sequence and AppendUtf8 writes one, and the whole-string forms loop over them, dropping whatever
 * either rejects.
 */
#include "compat/win32/Unicode.h"

namespace compat
{

int DecodeUtf8(const char* bytes, std::size_t available, char32_t& character)
{
    if (available == 0)
        return -1;
    // The bytes are read as unsigned so that the bit tests below see 0x80 to 0xFF as such, even
    // where char is signed.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char lead = data[0];
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80)
    {
        character = lead;
        return 1;
    }
    // The lead byte's high bits give the length and its low bits the first payload bits. minimum
    // is the smallest value that needs this length, so longer encodings of smaller values fail
    // below.
    if ((lead & 0xE0) == 0xC0)
    {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    else
    {
        return -1;
    }
    // Checked before any continuation byte is read, so a sequence cut off at the buffer's end is
    // never read past.
    if (available < static_cast<std::size_t>(length))
        return -1;
    for (int i = 1; i < length; ++i)
    {
        if ((data[i] & 0xC0) != 0x80)
            return -1;
        // Each continuation byte adds six bits: C3 A9 starts at 0x03, then (0x03 << 6) | 0x29 =
        // 0xE9.
        value = (value << 6) | (data[i] & 0x3F);
    }
    // C0 80 decodes to 0, below 0x80, so this overlong form fails here.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    character = value;
    return length;
}

bool AppendUtf8(std::string& out, char32_t character)
{
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return false;
    if (character < 0x80)
    {
        out += static_cast<char>(character);
    }
    else if (character < 0x800)
    {
        out += static_cast<char>(0xC0 | (character >> 6));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
    else if (character < 0x10000)
    {
        // U+20AC gives E2 82 AC, because 0x20AC >> 12 is 2, (0x20AC >> 6) & 0x3F is 2, and 0x20AC
        // & 0x3F is 0x2C.
        out += static_cast<char>(0xE0 | (character >> 12));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (character >> 18));
        out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (character & 0x3F));
    }
    return true;
}

std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t unit : text)
        AppendUtf8(out, static_cast<char32_t>(unit));
    return out;
}

std::wstring Utf8ToWide(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size())
    {
        char32_t character = 0;
        const int used = DecodeUtf8(text.data() + position, text.size() - position, character);
        if (used < 0)
        {
            // An invalid byte is skipped alone, so decoding resumes at the next byte and valid
            // sequences after it still convert.
            ++position;
            continue;
        }
        out += static_cast<wchar_t>(character);
        position += static_cast<std::size_t>(used);
    }
    return out;
}

} // namespace compat
