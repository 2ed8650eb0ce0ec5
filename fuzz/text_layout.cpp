// Lays out arbitrary text with arbitrary label settings: markup, wrapping,
// alignment, fixed pitch, font height and fitting, through MeasureText and
// through a label of its own, over two fonts with glyphs, kerning and a
// glyph wider than most labels. Every input must end, and every record the
// label keeps must point inside its own lists.
//
// Input: 12 bytes of settings (see Settings), the count of no-break
// letters and that many UTF-16LE units, then the text as UTF-16LE.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/FileManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUITextLabelGroupManager.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "fuzz/FuzzFile.h"
#include "tests/support/fonts/FontFileWriter.h"

using namespace ZephraEngine;
using namespace TestSupport;

namespace
{

constexpr std::size_t kSettingsSize = 12;

struct Fonts
{
    GUIFontManager manager{nullptr};
    std::unique_ptr<FuzzFile> files[2];
};

TestSupport::Bytes FontBytes(std::uint32_t version, float ratioScale)
{
    FontFileSpec spec;
    spec.version = version;
    for (std::uint16_t code = 33; code < 127; ++code)
    {
        FontGlyphRecord glyph;
        glyph.code = code;
        glyph.widthRatio = ratioScale * static_cast<float>(code % 7 + 1) / 8.0f;
        glyph.advance = code % 9 + 2;
        glyph.leftBearing = static_cast<float>(code % 3) - 1.0f;
        spec.glyphs.push_back(glyph);
    }
    FontGlyphRecord wide;
    wide.code = 0x4E00;
    wide.widthRatio = 40.0f;
    wide.advance = 400;
    spec.glyphs.push_back(wide);
    spec.kerningCodes = {'A', 'V', 'T', 'o', 0x4E00, 'A'};
    spec.kerningAmounts = {-3, -2, 5};
    return MakeFontFile(spec);
}

// Two fonts, "a" (version 301) and "b" (version 203), read once.
GUIFontManager& LoadFonts()
{
    static Fonts* fonts = nullptr;
    if (fonts != nullptr)
        return fonts->manager;
    fonts = new Fonts;
    const char* names[2] = {"a", "b"};
    const std::uint32_t versions[2] = {301, 203};
    for (int i = 0; i < 2; ++i)
    {
        const TestSupport::Bytes bytes = FontBytes(versions[i], i == 0 ? 1.0f : 1.5f);
        fonts->files[i] = std::make_unique<FuzzFile>(bytes.data(), bytes.size());
        GUIFont* font = fonts->manager.LoadFont(false, names[i], fonts->files[i]->ContentName(),
                                                ShaderDescriptor());
        if (font != nullptr)
        {
            font->SetSize(i == 0 ? 20.0f : 9.0f);
            font->SetSpaceWidth(i == 0 ? 4.0f : 0.3f);
        }
    }
    return fonts->manager;
}

std::wstring Utf16(const std::uint8_t* data, std::size_t units)
{
    std::wstring text;
    for (std::size_t i = 0; i < units; ++i)
        text += static_cast<wchar_t>(data[2 * i] | (data[2 * i + 1] << 8));
    return text;
}

void CheckRecords(GUITextLabel& label)
{
    const auto& characters = label.GetCharacters();
    if (characters.size() > label.GetText().size() ||
        label.GetPlacements().size() != characters.size() || label.GetLineCount() < 1 ||
        static_cast<std::size_t>(label.GetLineCount()) > characters.size() + 1)
        __builtin_trap();
    for (const GUITextLabel::Character& character : characters)
    {
        bool known = character.style == label.GetBaseStyle();
        for (const auto& style : label.GetStyles())
            known = known || character.style == style.get();
        if (!known)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    GUIFontManager& fonts = LoadFonts();
    static GUITextLabelGroupManager groups;
    if (size < kSettingsSize + 1)
        return 0;

    // Settings: flags, alignment, width and height (16 bits each, quarter
    // units), font height, line spacing, a character to colour, the
    // intersymbol factor, the base scale, the base font.
    const std::uint8_t flags = data[0];
    const float width = static_cast<float>(data[2] | (data[3] << 8)) / 4.0f;
    const float height = static_cast<float>(data[4] | (data[5] << 8)) / 4.0f;
    const std::size_t noBreakCount =
        std::min<std::size_t>(data[kSettingsSize] % 4, (size - kSettingsSize - 1) / 2);
    const std::uint8_t* rest = data + kSettingsSize + 1;
    const std::wstring noBreak = Utf16(rest, noBreakCount);
    rest += 2 * noBreakCount;
    const std::wstring text = Utf16(rest, (size - (rest - data)) / 2);

    GUITextLabel label(&fonts, &groups, nullptr, nullptr, {}, {width, height}, nullptr, nullptr);
    label.SetFont((data[11] & 1) != 0 ? "b" : "a", label.GetBaseStyle());
    label.SetMultilined((flags & 0x01) != 0);
    label.SetBreakAnywhere((flags & 0x02) != 0);
    label.SetFixedPitch((flags & 0x04) != 0);
    label.SetInscribable((flags & 0x08) != 0);
    label.SetPlainText((flags & 0x10) != 0);
    label.SetAlignment(data[1]);
    label.SetFontHeight(static_cast<float>(data[6]) / 2.0f);
    label.SetLineSpacing(static_cast<float>(data[7]) / 64.0f);
    label.SetIntersymbolFactor(static_cast<float>(data[9]) / 64.0f);
    label.SetNoBreakLetters(noBreak);
    if ((flags & 0x20) != 0)
        label.SetInscribableGroup("group");

    label.MeasureText(text);
    label.SetText(text);
    label.GetTextBox();
    CheckRecords(label);
    label.SetCharacterColor({1, 0, 0, 1}, data[8]);
    label.SetFontSize(label.GetBaseStyle(), static_cast<float>(data[10]) / 32.0f);
    label.GetTextBox();
    CheckRecords(label);
    return 0;
}
