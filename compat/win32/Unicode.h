#pragma once

// UTF-8 primitives for the platform boundary: native file names on Linux are
// UTF-8 bytes whatever codec the engine uses for its narrow text.

#include <cstddef>
#include <string>
#include <string_view>

namespace compat
{

// Decodes one character from the start of bytes. Returns the number of bytes
// it took (1 to 4), or -1 when they do not start a valid UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF are invalid).
int DecodeUtf8(const char* bytes, std::size_t available, char32_t& character);

// Appends the UTF-8 form of character. Returns false, appending nothing, for a
// surrogate or a value past U+10FFFF.
bool AppendUtf8(std::string& out, char32_t character);

// Whole-string forms; characters that cannot be converted are skipped.
std::string WideToUtf8(std::wstring_view text);
std::wstring Utf8ToWide(std::string_view text);

} // namespace compat
