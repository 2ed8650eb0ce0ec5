/*
 * Turns a wide string into drawn text. ParseText splits it into characters styled by the base
 * style or inline rules, UpdateCharacters gives each glyph a quad on its font page's model,
 * LayoutLines places characters line by line with wrapping and horizontal alignment, UpdateLayout
 * adds vertical alignment, and UpdateVertices writes the quads. Setters only raise pending flags;
 * RunPendingWork clears them in parse, characters, group fit, layout order on the next Render or
 * GetTextBox. Inscribable labels shrink to fit, alone or at their named group's smallest scale,
 * and a measuring copy lays out text without placements or models.
 */
#include "engine/gui/GUITextLabel.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "engine/core/MathUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUITextLabelGroupManager.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/GUIQuadWriter.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{
namespace
{

// Every extent starts here: minima begin at this value and maxima at its negative, so the first
// character of a line sets both.
constexpr float kExtentStart = 100000.0f;
// Stands for no font size found; with it, the floor of the fit search works out to 0.
constexpr float kLargestFitSize = 100000.0f;
// A shrunk text stays at least this high in its smallest font.
constexpr float kSmallestFitHeight = 8.0f;
// Fit scales are searched in hundredths, up to 99/100; full size is tried only before the search.
constexpr int kFitSteps = 100;
// Caps the floor so that low never passes high and the search always runs at least once.
constexpr int kHighestFloor = 98;
constexpr std::uint16_t kLineFeed = 10;
constexpr std::uint16_t kSpace = 32;
constexpr std::uint16_t kNoBreakSpace = 0xA0;
// Codes beyond 16 bits have no glyph slot; they show as the replacement
// character rather than alias onto another glyph.
constexpr std::uint16_t kReplacement = 0xFFFD;
// Marks that the current line has no break point yet.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);
const std::wstring kRuleStart = L"{rule";

GUITextLabel::Line EmptyLine()
{
    return {kExtentStart, kExtentStart, -kExtentStart, -kExtentStart, 0};
}

// The text after key up to the next ")" (or the end); npos when the key
// does not start before limit.
std::size_t FindKey(const std::wstring& text, const wchar_t* key, std::size_t from,
                    std::size_t limit, std::wstring& value)
{
    // Example: in {rule scale(2)}{hi}, with the limit at the first }, the key scale( gives the
    // value 2. A key found only past the limit belongs to later text and is ignored.
    const std::size_t at = text.find(key, from);
    if (at == std::wstring::npos || at >= limit)
        return std::wstring::npos;
    const std::size_t begin = at + std::wcslen(key);
    // find returns npos when no ) follows, and the min turns that into the text's end.
    const std::size_t end = std::min(text.find(L')', begin), text.size());
    value = text.substr(begin, end - begin);
    return at;
}

// Bit for bit, so equal colours pack alike (and a NaN equals itself).
bool SameBits(const Color& a, const Color& b)
{
    return std::bit_cast<std::uint32_t>(a.r) == std::bit_cast<std::uint32_t>(b.r) &&
           std::bit_cast<std::uint32_t>(a.g) == std::bit_cast<std::uint32_t>(b.g) &&
           std::bit_cast<std::uint32_t>(a.b) == std::bit_cast<std::uint32_t>(b.b) &&
           std::bit_cast<std::uint32_t>(a.a) == std::bit_cast<std::uint32_t>(b.a);
}

} // namespace

// The base style is owned here and is used by every character outside a rule.
GUITextLabel::GUITextLabel(GUIFontManager* fonts, GUITextLabelGroupManager* groups,
                           Camera* guiCamera, GUIWindow* parent, const Vector2& position,
                           const Vector2& size, const Model* model,
                           const ShaderDescriptor* description)
    : GUIWindow(guiCamera, parent, position, size, model, description), m_fonts(fonts),
      m_groups(groups), m_baseStyle(std::make_unique<TextStyle>())
{
}

// Copies only what layout needs: no parent, no model and an empty group name, so the copy joins no
// group and its destructor leaves the group untouched. With m_measuring set, AddRun makes no
// placements and no page models are built.
GUITextLabel::GUITextLabel(const GUITextLabel& source, MeasuringCopy)
    : GUIWindow(source.GetGUICamera(), nullptr, {}, source.GetSize(), nullptr, nullptr),
      m_fonts(source.m_fonts), m_groups(source.m_groups), m_measuring(true),
      m_alignment(source.m_alignment), m_fitScale(source.m_fitScale),
      m_fontHeight(source.m_fontHeight), m_lineSpacing(source.m_lineSpacing),
      m_fixedPitch(source.m_fixedPitch), m_multilined(source.m_multilined),
      m_inscribable(source.m_inscribable), m_breakAnywhere(source.m_breakAnywhere),
      m_plainText(source.m_plainText),
      m_baseStyle(std::make_unique<TextStyle>(*source.m_baseStyle)),
      m_parsePending(source.m_parsePending), m_charactersPending(source.m_charactersPending),
      m_layoutPending(source.m_layoutPending), m_colorsPending(source.m_colorsPending),
      m_lineCount(source.m_lineCount)
{
    if (m_baseStyle->font != nullptr)
        m_baseStyle->color = m_baseStyle->font->GetColor();
}

GUITextLabel::~GUITextLabel()
{
    // A label deleted while in a group would leave the group a dangling
    // pointer for its next fit.
    if (m_groups != nullptr && !m_groupName.empty())
        m_groups->RemoveLabel(this);
    DeleteTextModels();
}

void GUITextLabel::DeleteTextModels()
{
    // Models are deleted only through the model manager; without one they are just dropped from
    // the list.
    for (Model* model : m_textModels)
        if (ModelManager::instance != nullptr)
            ModelManager::instance->DeleteModel(model);
    m_textModels.clear();
    // Characters must not keep pointers to deleted models: UpdateVertices skips any character
    // whose page model is null.
    for (Character& character : m_characters)
        character.pageModel = nullptr;
}

bool GUITextLabel::Update(const std::vector<Vector2>& points, bool held, bool hit)
{
    return UpdateMouse(points, held, hit);
}

void GUITextLabel::SetText(const std::wstring& text)
{
    // Unchanged text keeps all finished layout work.
    if (text == m_text)
        return;
    m_text = text;
    // A line feed ends a line in LayoutLines, and a line with no laid-out character adds no
    // height, so a trailing line feed or a blank line would vanish. A space gives each such line
    // the height of a space: a\n\nb becomes a\n \nb.
    if (!m_text.empty() && m_text.back() == L'\n')
        m_text += L' ';
    std::erase(m_text, L'\r');
    // Repeated so that every empty line of a run of line feeds gets a space.
    while (m_text.find(L"\n\n") != std::wstring::npos)
        ReplaceAllW(m_text, L"\n\n", L"\n \n");
    // A text change alters the fit, so every label of the group must be fitted again.
    InvalidateGroup();
    m_parsePending = true;
}

void GUITextLabel::SetFont(const std::string& name, TextStyle* style)
{
    if (style == nullptr)
        return;
    // A missing font manager, an empty name or an unknown name leaves the style without a font;
    // its characters then take no part in layout.
    GUIFont* font = m_fonts != nullptr && !name.empty() ? m_fonts->FindFont(name) : nullptr;
    style->font = font;
    style->intersymbolFactor = font != nullptr ? font->GetShiftRatio() : 1.0f;
    if (font != nullptr)
        style->color = font->GetColor();
    // Line spacing is label-wide, so the latest SetFont call sets it, whichever style that call
    // was for.
    m_lineSpacing = font != nullptr ? font->GetLineSpacing() : kDefaultLineSpacing;
    // Glyphs are looked up at parse time, so a new font needs a reparse.
    m_parsePending = true;
}

void GUITextLabel::SetTextColor(const Color& color, TextStyle* style)
{
    // An equal colour changes nothing. A new colour is copied into the placements of that style's
    // characters, and only the vertices are rewritten, with no relayout.
    if (style == nullptr || !Vec4NotEqual(color, style->color))
        return;
    style->color = color;
    for (std::size_t i = 0; i < m_characters.size() && i < m_placements.size(); ++i)
        if (m_characters[i].style == style)
            m_placements[i].color = color;
    m_colorsPending = true;
}

void GUITextLabel::SetFontSize(TextStyle* style, float scale)
{
    if (style == nullptr || Absolute(scale - style->scale) <= kTolerance)
        return;
    // Parsing first makes the loop below update the placements of the current text rather than
    // those of a text about to be replaced.
    if (m_parsePending)
        ParseText();
    InvalidateGroup();
    style->scale = scale;
    for (std::size_t i = 0; i < m_characters.size() && i < m_placements.size(); ++i)
        if (m_characters[i].style == style)
            m_placements[i].scale = scale;
    m_layoutPending = true;
}

void GUITextLabel::SetLineSpacing(float spacing)
{
    if (Absolute(spacing - m_lineSpacing) <= kTolerance)
        return;
    InvalidateGroup();
    m_lineSpacing = spacing;
    m_layoutPending = true;
}

void GUITextLabel::SetIntersymbolFactor(float factor)
{
    if (Absolute(factor - m_baseStyle->intersymbolFactor) <= kTolerance)
        return;
    InvalidateGroup();
    m_baseStyle->intersymbolFactor = factor;
    m_layoutPending = true;
}

void GUITextLabel::SetSize(const Vector2& size)
{
    // Only a real size change invalidates the fit, but the size is always passed on to the window.
    if (Vec2NotEqual(size, GetSize()))
    {
        InvalidateGroup();
        m_layoutPending = true;
    }
    GUIWindow::SetSize(size);
}

void GUITextLabel::SetInscribableGroup(const std::string& name)
{
    if (m_groups == nullptr)
        return;
    // The label leaves its old group before joining the new one; an empty name leaves it in no
    // group.
    if (!m_groupName.empty())
        m_groups->RemoveLabel(this);
    m_groupName = name;
    if (!name.empty())
    {
        m_groups->AddLabel(this, name);
        InvalidateGroup();
    }
    if (!m_text.empty())
        m_parsePending = true;
}

void GUITextLabel::InvalidateGroup()
{
    if (m_groups == nullptr || m_groupName.empty())
        return;
    // Every member, this label included, is marked, so each member fits the group again on its
    // next pending work.
    for (GUITextLabel* label : m_groups->GetGroup(m_groupName))
        label->m_groupFitPending = true;
}

void GUITextLabel::SetCharacterColor(const Color& color, std::uint32_t index)
{
    if (m_parsePending)
        ParseText();
    // A measuring copy has no placements, so every index is ignored there.
    if (index >= m_placements.size())
        return;
    m_placements[index].color = color;
    m_colorsPending = true;
}

void GUITextLabel::SetAlignment(std::uint32_t flags)
{
    m_alignment = flags;
    m_layoutPending = true;
}

void GUITextLabel::SetFontHeight(float height)
{
    m_fontHeight = height;
    m_layoutPending = true;
}

void GUITextLabel::SetFixedPitch(bool on)
{
    m_fixedPitch = on;
    m_layoutPending = true;
}

void GUITextLabel::SetMultilined(bool on)
{
    m_multilined = on;
    m_layoutPending = true;
}

void GUITextLabel::SetInscribable(bool on)
{
    m_inscribable = on;
    // LayoutGroup relies on this reset: after turning fitting off, it compares each label's scale,
    // now 1, with the group's smallest scale.
    m_fitScale = 1.0f;
    m_layoutPending = true;
}

void GUITextLabel::SetBreakAnywhere(bool on)
{
    m_breakAnywhere = on;
    m_layoutPending = true;
}

void GUITextLabel::SetNoBreakLetters(const std::wstring& letters)
{
    m_noBreakLetters = letters;
    m_layoutPending = true;
}

void GUITextLabel::SetPlainText(bool on)
{
    if (on == m_plainText)
        return;
    m_plainText = on;
    m_parsePending = true;
}

void GUITextLabel::AddRun(std::size_t begin, std::size_t end, TextStyle* style)
{
    for (std::size_t i = begin; i < end; ++i)
    {
        const wchar_t wide = m_text[i];
        Character character;
        // wchar_t may be wider than 16 bits, and codes above 0xFFFF cannot fit the 16-bit code.
        character.code = static_cast<std::uint32_t>(wide) > 0xFFFF
                             ? kReplacement
                             : static_cast<std::uint16_t>(wide);
        character.style = style;
        // Without a font the glyph stays unset, and layout and drawing later skip the character.
        if (style->font != nullptr)
            character.glyph = style->font->FindGlyph(character.code);
        m_characters.push_back(character);
        // In a normal label, placements stay one to one with characters; layout and vertex writing
        // check that the two counts match before using placements.
        if (!m_measuring)
            m_placements.push_back({0.0f, 0.0f, style->scale, style->color});
    }
}

// "{rule" KEYS "}{" TEXT "}" at position. Every index is kept inside the
// text: an unclosed header or run takes the rest of the text.
void GUITextLabel::ParseRule(std::size_t& position)
{
    const std::size_t length = m_text.size();
    // Trace for {rule scale(2)}{hi}rest at position 0: header is 14, close is 18, the run covers
    // 16 and 17, and position moves to 19. With no } at all, header, close, begin and end all
    // equal the length, the run is empty, and position ends past the length, which stops
    // ParseText's loop.
    const std::size_t header = std::min(m_text.find(L'}', position), length);
    const std::size_t close =
        header + 2 <= length ? std::min(m_text.find(L'}', header + 2), length) : length;
    const std::size_t begin = std::min(header + 2, length);
    const std::size_t end = std::max(begin, close);

    // A rule starts from the base style's current values and overrides only the keys it names.
    auto style = std::make_unique<TextStyle>();
    style->font = m_baseStyle->font;
    style->scale = m_baseStyle->scale;
    style->intersymbolFactor = m_baseStyle->intersymbolFactor;
    style->color = m_baseStyle->color;
    std::wstring value;
    if (FindKey(m_text, L"font(", position, header, value) != std::wstring::npos)
        style->font = m_fonts != nullptr ? m_fonts->FindFont(WideToNarrow(value)) : nullptr;
    if (FindKey(m_text, L"scale(", position, header, value) != std::wstring::npos)
        style->scale = std::wcstof(value.c_str(), nullptr);
    if (FindKey(m_text, L"color(", position, header, value) != std::wstring::npos)
    {
        float components[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        ParseFloatsW(value, components, 4);
        style->color = {components[0], components[1], components[2], components[3]};
    }
    if (FindKey(m_text, L"id(", position, header, value) != std::wstring::npos)
        style->id = WideToNarrow(value);

    TextStyle* run = style.get();
    // m_styles owns each rule style while characters hold raw pointers to it, so ParseText clears
    // styles and characters together.
    m_styles.push_back(std::move(style));
    AddRun(begin, end, run);
    position = close + 1;
}

void GUITextLabel::ParseText()
{
    m_parsePending = false;
    m_styles.clear();
    DeleteTextModels();
    m_characters.clear();
    m_placements.clear();

    const std::size_t length = m_text.size();
    if (m_plainText)
    {
        AddRun(0, length, m_baseStyle.get());
    }
    else
    {
        std::size_t position = 0;
        while (position < length)
        {
            // Text before the next rule, or after the last one, uses the base style. A rule found
            // at the position is parsed, which moves the position past its run.
            const std::size_t rule = m_text.find(kRuleStart, position);
            if (rule == std::wstring::npos)
            {
                AddRun(position, length, m_baseStyle.get());
                position = length;
            }
            else if (rule > position)
            {
                AddRun(position, rule, m_baseStyle.get());
                position = rule;
            }
            else
            {
                ParseRule(position);
            }
        }
    }
    for (std::size_t i = 0; i < m_characters.size(); ++i)
    {
        Character& character = m_characters[i];
        const GUIFont* font = character.style->font;
        if (font == nullptr)
            continue;
        // A missing glyph advances by 0. Kerning exists only for fonts of version 300 or later and
        // pairs a code with the next character's code, even across a style change.
        character.advance = character.glyph != nullptr ? character.glyph->advance : 0;
        if (font->GetVersion() >= 300 && i + 1 < m_characters.size())
            character.kerning = font->GetKerning(character.code, m_characters[i + 1].code);
    }
    // A measuring copy needs no page models, so it never asks for them.
    if (!m_measuring)
        m_charactersPending = true;
    m_layoutPending = true;
}

void GUITextLabel::UpdateCharacters()
{
    m_charactersPending = false;
    // Each distinct font appears once, from the base style and every rule style, so its pages are
    // reset and collected only once.
    std::vector<GUIFont*> fonts;
    const auto addFont = [&fonts](GUIFont* font)
    {
        if (font != nullptr && std::find(fonts.begin(), fonts.end(), font) == fonts.end())
            fonts.push_back(font);
    };
    addFont(m_baseStyle->font);
    for (const auto& style : m_styles)
        addFont(style->font);

    // Counting every character's page before any model is made lets each page model be created
    // once, with room for all of its quads.
    DeleteTextModels();
    for (GUIFont* font : fonts)
        font->ResetPages();
    for (const Character& character : m_characters)
    {
        GUIFont* font = character.style->font;
        if (font != nullptr && character.glyph != nullptr &&
            character.glyph->page < font->GetPageCount())
            ++font->GetPages()[character.glyph->page].characterCount;
    }

    for (Character& character : m_characters)
    {
        character.pageModel = nullptr;
        character.quadIndex = 0;
        GUIFont* font = character.style->font;
        if (font == nullptr)
            continue;
        if (character.glyph != nullptr && character.glyph->page < font->GetPageCount())
        {
            GUIFontPage& page = font->GetPages()[character.glyph->page];
            // Quad indices run 0, 1, 2 and so on per page in character order. Index 0 marks the
            // page's first character, which UpdateVertices relies on to start a writer.
            character.quadIndex = static_cast<std::uint16_t>(page.nextQuad++);
            if (page.model == nullptr)
                page.model = font->CreatePageModel(page.characterCount, character.glyph->page);
            character.pageModel = page.model;
        }
        else if (character.glyph == nullptr && std::iswgraph(character.code) &&
                 MessageManager::instance != nullptr)
        {
            char code[16];
            std::snprintf(code, sizeof code, "0x%x", static_cast<unsigned>(character.code));
            MessageManager::instance->Error(L"GUITextLabel::UpdateCharacters: unknown character '" +
                                            std::wstring(1, static_cast<wchar_t>(character.code)) +
                                            L"' (code: " + NarrowToWide(code) + L")");
        }
    }

    for (GUIFont* font : fonts)
        for (const GUIFontPage& page : font->GetPages())
            if (page.model != nullptr)
            {
                // New models take the label's current visibility, since UpdateVisibility reaches
                // only models already listed.
                if (IsVisible())
                    page.model->SetFlags(Model::kVisible);
                else
                    page.model->ClearFlags(Model::kVisible);
                m_textModels.push_back(page.model);
            }
}

void GUITextLabel::LayoutLines(Vector2& minimum, Vector2& maximum)
{
    if (m_parsePending)
        ParseText();
    minimum = {kExtentStart, kExtentStart};
    maximum = {-kExtentStart, -kExtentStart};
    m_lineCount = 0;
    // Locals, so the pen and the line's extent stay in registers.
    Vector2 pen;
    Line line = EmptyLine();
    const std::size_t count = m_characters.size();
    // A measuring copy has no placements, so its scales come from the styles.
    const bool havePlacements = m_placements.size() == count;
    const float labelWidth = GetSize().x;
    const float fitScale = m_fitScale;
    const float fontHeight = m_fontHeight;
    const bool fixedPitch = m_fixedPitch;
    const bool wraps = m_multilined;
    const bool breakAnywhere = m_breakAnywhere;
    const bool noBreakLetters = !m_noBreakLetters.empty();

    // What a character's style and scale give, worked out again only where
    // either changes: runs of one style are the rule.
    const TextStyle* runStyle = nullptr;
    std::uint32_t runScale = 0;
    float k = 0.0f;
    float h = 0.0f;
    bool modern = false;
    float spaceRatio = 0.0f;
    float factor = 0.0f;
    float pitch = 0.0f;

    std::size_t lineStart = 0;
    // Index of the last character at which the line may end, or kNone.
    std::size_t breakIndex = kNone;
    // A break at a space leaves the space out of the line's width; a break
    // before a letter keeps the line's last glyph whole. Either way the line
    // keeps the right edge it had before the character after the break.
    bool breakBeforeLetter = false;
    float breakRight = 0.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        Character& character = m_characters[i];
        const TextStyle& style = *character.style;
        GUIFont* font = style.font;
        const float rightBefore = line.maxX;

        bool lineEnded = false;
        // A line feed lays out nothing, and a character without a font is skipped entirely.
        if (font != nullptr && character.code == kLineFeed)
        {
            lineEnded = true;
        }
        else if (font != nullptr)
        {
            const float scale = havePlacements ? m_placements[i].scale : style.scale;
            if (&style != runStyle || std::bit_cast<std::uint32_t>(scale) != runScale)
            {
                runStyle = &style;
                runScale = std::bit_cast<std::uint32_t>(scale);
                // k turns font units into label units. Example: fit scale 1, style scale 1, font
                // height 20 and font size 40 give k = 0.5 and a glyph height h of 20.
                k = fitScale * scale;
                if (fontHeight > 0.0f && font->GetSize() > 0.0f)
                    k = fontHeight / font->GetSize() * k;
                h = k * font->GetSize();
                modern = font->GetVersion() >= 300;
                spaceRatio = font->GetSpaceWidth();
                factor = font->GetShiftRatio() * style.intersymbolFactor;
                pitch = font->GetFixedPitchWidth();
            }
            const std::uint16_t code = character.code;
            const GUIGlyph* glyph = character.glyph;
            const float ratio = glyph != nullptr ? glyph->widthRatio : spaceRatio;
            // A character without a glyph, such as a space, is a break point unless it is a
            // no-break space; a line ending there leaves its width out.
            if (glyph == nullptr && code != kNoBreakSpace)
            {
                breakIndex = i;
                breakBeforeLetter = false;
                breakRight = rightBefore;
            }
            else if (noBreakLetters && glyph != nullptr && i > 0 &&
                     m_noBreakLetters.find(static_cast<wchar_t>(code)) == std::wstring::npos)
            {
                // With no-break letters set, any letter outside that set allows a break just
                // before it, after the previous character.
                breakIndex = i - 1;
                breakBeforeLetter = true;
                breakRight = rightBefore;
            }

            const float width = h * ratio;
            float x = pen.x;
            float y = pen.y;
            if (modern && i + 1 < count)
            {
                // The pen is never -0 (it starts at +0, and a sum is -0 only
                // when both terms are): adding a zero leaves it as it is, so
                // the chain of sums is a step shorter for most pairs.
                const float kerning = k * static_cast<float>(character.kerning);
                if (kerning != 0.0f)
                    pen.x += kerning;
            }
            if (modern)
                x += k * (glyph != nullptr ? glyph->leftBearing : 0.0f);
            // Each glyph box is centred on the pen's height, from pen.y - h/2 to pen.y + h/2.
            y -= h * 0.5f;
            line.minX = std::min(line.minX, x);
            line.minY = std::min(line.minY, y);
            line.maxY = std::max(line.maxY, y + h);

            float right = 0.0f;
            // Fixed pitch gives every character a cell of pitch times h and centres the glyph in
            // that cell.
            if (fixedPitch)
            {
                right = x + pitch * h;
                x += (pitch - ratio) * h * 0.5f;
                pen.x += h * pitch * style.intersymbolFactor;
            }
            else if (modern)
            {
                // A space's right edge counts one space width, while its pen advance also includes
                // k.
                if (code == kSpace)
                {
                    const float advance = spaceRatio * k;
                    pen.x += advance;
                    right = x + advance;
                    pen.x += advance + k;
                }
                else
                {
                    pen.x += static_cast<float>(character.advance) * factor * k;
                    right = x + width;
                    pen.x += k;
                }
            }
            else
            {
                right = x + width;
                pen.x += k + style.intersymbolFactor * width;
            }
            line.maxX = std::max(line.maxX, right);
            ++line.count;
            character.x = x;
            character.y = y;
            character.width = width;
            character.height = h;
        }

        // The line wraps only when it is wider than the label and past its first two characters.
        // When the current character is itself the break point, the break waits for a later
        // character.
        if (!lineEnded && font != nullptr && wraps && line.maxX - line.minX > labelWidth && i > 1 &&
            i != breakIndex)
        {
            // Break anywhere ignores earlier break points and ends the line just before the
            // current character.
            if (breakAnywhere)
            {
                breakIndex = i - 1;
                breakBeforeLetter = true;
                breakRight = rightBefore;
            }
            // At least one character stays on the line; a glyph wider than
            // the label overflows its line instead of breaking forever.
            if (breakIndex != kNone && breakIndex != 0 && breakIndex >= lineStart && breakIndex < i)
            {
                // Trace for ab cd overflowing at d: breakIndex is the space at 2 and kept is 1
                // (b), so maxX drops to b's right edge. The line ends at 2, and i becomes 2, so
                // the loop resumes at c and lays out c and d again on the new line.
                const std::size_t kept = breakBeforeLetter ? breakIndex : breakIndex - 1;
                if (kept >= lineStart)
                    line.maxX = std::min(line.maxX, breakRight);
                EndLine(lineStart, breakIndex, pen, line, minimum, maximum);
                lineStart = breakIndex + 1;
                i = breakIndex;
                breakIndex = kNone;
                continue;
            }
        }
        if (lineEnded || i + 1 == count)
        {
            EndLine(lineStart, i, pen, line, minimum, maximum);
            lineStart = i + 1;
            breakIndex = kNone;
        }
    }
}

void GUITextLabel::EndLine(std::size_t lineStart, std::size_t last, Vector2& pen, Line& line,
                           Vector2& minimum, Vector2& maximum)
{
    const bool empty = line.count == 0;
    // An empty line has no width or height: it moves the pen down by nothing and adds nothing to
    // the extents, but it still counts as a line.
    const float lineWidth = empty ? 0.0f : line.maxX - line.minX;
    const float lineHeight = empty ? 0.0f : line.maxY - line.minY;
    const float labelWidth = GetSize().x;
    float shift = 0.0f;
    if (m_alignment & kAlignRight)
        shift = labelWidth - lineWidth;
    else if (m_alignment & kAlignCenterH)
        shift = (labelWidth - lineWidth) * 0.5f;
    if (Absolute(shift) > kTolerance)
        for (std::size_t j = lineStart; j <= last && j < m_characters.size(); ++j)
            m_characters[j].x += shift;
    // Lines run downward: the next line starts one line height times the spacing below this one.
    pen.y -= lineHeight * m_lineSpacing;
    if (!empty)
    {
        minimum.x = std::min(minimum.x, line.minX + shift);
        minimum.y = std::min(minimum.y, line.minY);
        maximum.x = std::max(maximum.x, line.maxX + shift);
        maximum.y = std::max(maximum.y, line.maxY);
    }
    ++m_lineCount;
    line = EmptyLine();
    pen.x = 0.0f;
}

bool GUITextLabel::Fits(const Vector2& minimum, const Vector2& maximum) const
{
    // A multilined label wraps to its width, so only its height has to fit.
    return maximum.y - minimum.y <= GetSize().y &&
           (m_multilined || maximum.x - minimum.x <= GetSize().x);
}

void GUITextLabel::LayoutFitted(Vector2& minimum, Vector2& maximum)
{
    // Full size comes first; the search below runs only when that overflows.
    m_fitScale = 1.0f;
    LayoutLines(minimum, maximum);
    if (Fits(minimum, maximum))
        return;

    float smallest = kLargestFitSize;
    const auto consider = [&smallest](const TextStyle& style)
    {
        if (style.font == nullptr)
            return;
        // The smallest style size sets the floor of the search.
        const float size = style.font->GetSize() * style.scale;
        // A size of 0 or below would divide by zero: it takes no part.
        if (size > 0.0f)
            smallest = std::min(smallest, size);
    };
    consider(*m_baseStyle);
    for (const auto& style : m_styles)
        consider(*style);

    // Clamped before the conversion: a tiny size gives a huge quotient.
    int low = static_cast<int>(
        std::min(kSmallestFitHeight / smallest * kFitSteps, static_cast<float>(kHighestFloor)));
    // Example: a smallest size of 16 gives a floor of 8 / 16 * 100 = 50, so scales 0.50 to 0.99
    // are searched; if none fits, best stays at the floor and 0.50 is used anyway. A size of 4
    // gives 200, which is capped to 98.
    int best = low;
    int high = kFitSteps - 1;
    int middle = low;
    while (high >= low)
    {
        // Binary search for the largest hundredth that fits; it treats a smaller scale as fitting
        // no worse than a larger one.
        middle = (low + high) / 2;
        m_fitScale = static_cast<float>(middle) / kFitSteps;
        LayoutLines(minimum, maximum);
        if (!Fits(minimum, maximum))
        {
            high = middle - 1;
        }
        else
        {
            low = middle + 1;
            best = std::max(best, middle);
        }
    }
    // The last layout ran at middle, so a relayout is needed only when the best scale was a
    // different one.
    if (middle != best)
    {
        m_fitScale = static_cast<float>(best) / kFitSteps;
        LayoutLines(minimum, maximum);
    }
}

void GUITextLabel::LayoutGroup()
{
    if (m_groups == nullptr || m_groupName.empty())
        return;
    const std::vector<GUITextLabel*> group = m_groups->GetGroup(m_groupName);
    float smallest = kLargestFitSize;
    Vector2 minimum;
    Vector2 maximum;
    for (GUITextLabel* label : group)
    {
        // Each member is fitted alone as if inscribable, and the smallest of their fit scales is
        // kept.
        if (!label->m_inscribable)
            label->SetInscribable(true);
        label->LayoutFitted(minimum, maximum);
        smallest = std::min(smallest, label->m_fitScale);
    }
    for (GUITextLabel* label : group)
    {
        // Turning fitting off resets each scale to 1 and requests a layout. The group's smallest
        // scale is then set, so the next UpdateLayout lays each member out with LayoutLines at
        // that shared scale instead of fitting it again. Example: fits of 0.8 and 0.6 leave both
        // labels at 0.6.
        label->SetInscribable(false);
        if (Absolute(label->m_fitScale - smallest) > kTolerance)
        {
            label->m_fitScale = smallest;
            label->m_layoutPending = true;
        }
    }
}

void GUITextLabel::UpdateLayout()
{
    m_layoutPending = false;
    if (m_parsePending)
        ParseText();
    m_textBox.Set({}, {});
    m_lineCount = 0;

    Vector2 minimum;
    Vector2 maximum;
    if (m_inscribable)
        LayoutFitted(minimum, maximum);
    else
        LayoutLines(minimum, maximum);

    const float height = GetSize().y;
    // By default the text's bottom sits at 0. Centring example: height 50 and extents -30 to 10
    // give a shift of (50 - 40) * 0.5 + 30 = 35, so the text spans 5 to 45.
    float shift = -minimum.y;
    if (m_alignment & kAlignTop)
        shift = height - maximum.y;
    else if (m_alignment & kAlignCenterV)
        shift = (height - (maximum.y - minimum.y)) * 0.5f - minimum.y;
    const bool shifted = Absolute(shift) > kTolerance;
    if (shifted)
    {
        minimum.y += shift;
        maximum.y += shift;
    }
    // One pass for the shift and the placements.
    const bool havePlacements = m_placements.size() == m_characters.size();
    if (shifted || havePlacements)
        for (std::size_t i = 0; i < m_characters.size(); ++i)
        {
            Character& character = m_characters[i];
            if (shifted)
                character.y += shift;
            if (havePlacements)
            {
                m_placements[i].x = character.x;
                m_placements[i].y = character.y;
            }
        }
    // Text without characters keeps the zero box set above.
    if (!m_characters.empty())
        m_textBox.Set({minimum.x, minimum.y, 0.0f}, {maximum.x, maximum.y, 0.0f});
    // Positions have changed, so the vertices must be rewritten.
    m_colorsPending = true;
    // Even an empty text counts as one line.
    m_lineCount = std::max(m_lineCount, 1);
}

void GUITextLabel::UpdateVertices()
{
    if (m_parsePending)
        ParseText();
    if (m_charactersPending)
        UpdateCharacters();
    m_colorsPending = false;
    // The alpha baked into the vertex colours is recorded so that Render can tell when it has
    // moved.
    m_appliedTextAlpha = GetEffectiveAlpha();
    // A measuring copy has no placements and writes nothing.
    if (m_placements.size() != m_characters.size())
        return;

    // Each page model's writer, made (and the model locked) at its first
    // quad.
    std::vector<std::pair<Model*, GUIQuadWriter>> pages;
    pages.reserve(m_textModels.size());
    // Neighbours share their page and colour: the last page and the last
    // packed colour are kept.
    Model* lastModel = nullptr;
    GUIQuadWriter* lastWriter = nullptr;
    const VertexBuffer* packedBuffer = nullptr;
    Color packedColor;
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < m_characters.size(); ++i)
    {
        const Character& character = m_characters[i];
        if (character.pageModel == nullptr || character.glyph == nullptr)
            continue;
        Model* model = character.pageModel;
        GUIQuadWriter* writer = nullptr;
        // A page's first quad opens its writer. Later quads reuse the previous character's writer
        // when the page is the same; otherwise they search the list.
        if (character.quadIndex == 0)
        {
            // Every page holds a model of m_textModels: the reserve holds.
            if (pages.size() < pages.capacity())
                writer = &pages.emplace_back(model, GUIQuadWriter(*model)).second;
        }
        else if (model == lastModel)
        {
            writer = lastWriter;
        }
        else
        {
            for (auto& [pageModel, pageWriter] : pages)
                if (pageModel == model)
                    writer = &pageWriter;
        }
        lastModel = model;
        lastWriter = writer;
        const Placement& placement = m_placements[i];
        const VertexBuffer& buffer = model->GetVertexBuffer();
        // A colour is packed again only when the buffer or the colour changes. The text alpha
        // scales the packed alpha but not the cached colour, since it is the same for the whole
        // pass.
        if (&buffer != packedBuffer || !SameBits(placement.color, packedColor))
        {
            Color color = placement.color;
            color.a *= m_appliedTextAlpha;
            packedBuffer = &buffer;
            packedColor = placement.color;
            packed = buffer.PackColor(color);
        }
        // The writer truncates position and size to whole units.
        if (writer != nullptr)
            writer->Write(*character.glyph, character.quadIndex, {placement.x, placement.y},
                          {character.width, character.height}, packed);
        else
            character.style->font->WriteGlyphQuad(nullptr, *character.glyph, *model,
                                                  character.quadIndex, {placement.x, placement.y},
                                                  {character.width, character.height}, packed);
    }
}

void GUITextLabel::RunPendingWork()
{
    // Order matters: characters need the parse, the group fit sets fit scales and layout flags,
    // and the layout then uses them.
    if (m_parsePending)
        ParseText();
    // A measuring copy builds no models.
    if (m_charactersPending && !m_measuring)
        UpdateCharacters();
    if (m_groupFitPending)
    {
        m_groupFitPending = false;
        LayoutGroup();
    }
    if (m_layoutPending)
        UpdateLayout();
}

const BoundingBox& GUITextLabel::GetTextBox()
{
    // Pending work runs first so that the box matches the current text and settings.
    RunPendingWork();
    return m_textBox;
}

BoundingBox GUITextLabel::MeasureText(const std::wstring& text)
{
    // The copy lays out the given text with this label's settings and is destroyed on return; the
    // box is returned by value.
    GUITextLabel copy(*this, MeasuringCopy{});
    copy.SetText(text);
    return copy.GetTextBox();
}

bool GUITextLabel::Render()
{
    if (!GUIWindow::Render())
        return false;
    const float alpha = GetEffectiveAlpha();
    const bool alphaMoved = Absolute(m_appliedTextAlpha - alpha) > kTolerance;
    // Work is done only while the text can be seen, or while models exist and the alpha has moved,
    // so a fade to zero still rewrites the vertices once.
    if (alpha > kTolerance || (!m_textModels.empty() && alphaMoved))
    {
        RunPendingWork();
        if (m_colorsPending || alphaMoved)
            UpdateVertices();
    }

    const std::size_t count = m_textModels.size();
    const Vector2 position = GetAbsolutePosition();
    for (std::size_t i = 0; i < count; ++i)
    {
        // Example with two page models: they sit a quarter and a half layer step in front of the
        // label's depth, so no page is ever more than half a step in front.
        Model& model = *m_textModels[i];
        // At zero alpha the page models are hidden instead of drawn.
        if (alpha <= kTolerance)
        {
            model.ClearFlags(Model::kVisible);
            continue;
        }
        model.SetFlags(Model::kVisible);
        model.ResetTransform();
        // A custom transform replaces the plain translation to the label's position.
        model.MultiplyTransform(HasCustomTransform()
                                    ? GetCustomTransform()
                                    : Matrix4::Translation({position.x, position.y, 0.0f}));
        // Every page lies in front of the label's own quad.
        model.depth = DrawKey(GetDepth() - (kLayerDepthStep / static_cast<float>(count) * 0.5f) *
                                               static_cast<float>(i + 1));
    }
    return true;
}

void GUITextLabel::UpdateVisibility()
{
    GUIWindow::UpdateVisibility();
    for (Model* model : m_textModels)
    {
        if (IsVisible())
            model->SetFlags(Model::kVisible);
        else
            model->ClearFlags(Model::kVisible);
    }
}

void GUITextLabel::SetCamera(Camera* camera)
{
    GUIWindow::SetCamera(camera);
    // Without a camera, the base window gets null, but the text models fall back to the default
    // camera when there is a camera manager.
    Camera* drawing = camera;
    if (drawing == nullptr && CameraManager::instance != nullptr)
        drawing = CameraManager::instance->GetDefaultCamera();
    for (Model* model : m_textModels)
        model->SetCamera(drawing);
}

} // namespace ZephraEngine
