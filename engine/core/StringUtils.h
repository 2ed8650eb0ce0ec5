#pragma once

// Free helpers over the engine's two string kinds: narrow (bytes, identifiers,
// XML, Lua) and wide (texts, paths, messages). Classification follows the
// process locale; narrow/wide conversion goes through TextCodec::Current().

#include <cstdint>
#include <cwctype>
#include <string>
#include <vector>

namespace ZephraEngine
{

struct Color;
struct IntPoint;
struct Vector2;

// Character classes of narrow text, the same under every locale: ASCII as
// usual, and every byte from 0x80 up graphic and a letter, never space, so
// the bytes of a non-ASCII letter (UTF-8 or code page) survive the filters.
bool IsNarrowSpace(char c);
bool IsNarrowAlnum(char c);
bool IsNarrowGraphic(char c);

// Case
void ToLower(std::string& text);
void ToLowerW(std::wstring& text);
std::string LowerCase(const std::string& text);
std::wstring LowerCaseW(const std::wstring& text);
void ToUpper(std::string& text);

// Writes towlower of each unit of [first, last) to out.
template <typename InputIt, typename OutputIt>
void LowerCaseRangeW(InputIt first, InputIt last, OutputIt out)
{
    for (; first != last; ++first, ++out)
        *out = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(*first)));
}

// Trimming: white space by IsNarrowSpace / iswspace.
void TrimLeft(std::string& text);
void TrimRight(std::string& text);
void TrimLeftW(std::wstring& text);
void TrimRightW(std::wstring& text);
void TrimLeftChar(char c, std::string& text);
void TrimRightChar(char c, std::string& text);
std::wstring TrimLeftWCopy(std::wstring text);
std::wstring TrimRightWCopy(std::wstring text);
std::wstring TrimW(std::wstring text);

// Replacing: all occurrences, left to right, never searching inserted text.
// An empty pattern changes nothing.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with,
                int* count = nullptr);
void ReplaceAllW(std::wstring& text, const std::wstring& what, const std::wstring& with);
void ReplaceAllNoCase(std::string& text, const std::string& what, const std::string& with);
void ReplaceAllNoCaseW(std::wstring& text, const std::wstring& what, const std::wstring& with);
// Removal is replacement with the empty text: the search goes on where the
// match was, in the text that followed it, so a match joined from the text
// either side of a removal is kept.
void RemoveAll(std::string& text, const std::string& what);
void RemoveAllW(std::wstring& text, const std::wstring& what);

// Numbers to text. A width (or forceWidth) gives at least width digits,
// zero-padded; width 0 with forceWidth prints nothing for the value 0.
std::string IntToString(std::int32_t value, int width = 0, bool forceWidth = false);
std::wstring IntToWString(std::int32_t value, int width = 0, bool forceWidth = false);
std::string UIntToString(std::uint32_t value, int width = 0, bool forceWidth = false);
std::wstring UIntToWString(std::uint32_t value, int width = 0, bool forceWidth = false);
std::string UShortToString(std::uint16_t value);
std::string FloatToString(float value, int precision);
std::wstring FloatToWString(float value, int precision);
std::string BoolToString(bool value);
std::wstring BoolToWString(bool value);

// Text to numbers. The parsers read tokens (letters, digits, "+", "-", ".")
// into out[0..n); slots without a token keep their value. A token is at most
// 255 characters; the rest of a longer one is dropped.
bool StringToBool(const std::string& text);
// strtoul and strtol as with a 32-bit long, as the content was written for:
// past the range they saturate (Linux's 64-bit long would wrap on the cast).
std::uint32_t StrToUInt32(const std::string& text);
std::int32_t StrToInt32(const std::string& text);
void ParseFloats(const std::string& text, float* out, int n);
void ParseUInts(const std::string& text, std::uint32_t* out, int n);
void ParseInts(const std::string& text, std::int32_t* out, int n);
void ParseFloatsW(const std::wstring& text, float* out, int n);
// Zeroes all components first.
void ParseColor(Color& color, const std::string& text);
void ParseIntPoint(IntPoint& point, const std::string& text);
Vector2 ParseVec2(const std::string& text);

// Narrow and wide, up to the first zero; what cannot be converted is skipped.
std::string WideToNarrow(const std::wstring& text);
std::string WCStrToNarrow(const wchar_t* text);
std::wstring NarrowToWide(const std::string& text);
std::wstring CStrToWide(const char* text);

// Pieces between separators, after stripping separators at both ends.
void Split(const std::string& text, char separator, std::vector<std::string>& out);
// Keeps only the bytes for which IsNarrowGraphic holds.
void RemoveNonGraphic(std::string& text);
// text + "\" unless it already ends with one; "" gives "\".
std::string AddTrailingBackslash(const std::string& text);

} // namespace ZephraEngine
