/*
 * Turns typed input into an editable single-line text with a caret glyph, displayed through the
 * GUITextLabel base. Update activates the box on a hit, then passes each key to HandleKey and each
 * character to HandleCharacter. These edit m_editText, move m_caret and set m_rebuild. Rebuild
 * cuts the text from m_firstVisible (the scroll start, kept no greater than the caret) to the
 * visible width, inserts the caret glyph and gives the result to the label. ShowCaret blinks that
 * glyph by changing its colour.
 */
#include "engine/gui/GUIEditBox.h"

#include <algorithm>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUISoundGroupManager.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/resources/GUIFont.h"

namespace ZephraEngine
{

namespace
{

constexpr float kAlphaTolerance = 0.0001f;

// Win32 virtual-key codes of the keys HandleKey handles.
enum : std::uint32_t
{
    kBackspace = 8,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kRight = 39,
    kInsert = 45,
    kDelete = 46,
};

// Refused while the box refuses symbols.
constexpr std::wstring_view kSymbols = L"~!@#$%^&*()[]{};:-=+_|\\/><.,`?\u2116";

} // namespace

GUIEditBox::GUIEditBox(GUISoundGroupManager* sounds, GUIFontManager* fonts,
                       GUITextLabelGroupManager* groups, Camera* guiCamera, GUIWindow* parent,
                       const Vector2& position, const Vector2& size, const Model* model,
                       const ShaderDescriptor* description)
    : GUITextLabel(fonts, groups, guiCamera, parent, position, size, model, description),
      m_sounds(sounds)
{
    // Typed text is never markup; the caret is one base-style character.
    SetPlainText(true);
}

std::int32_t GUIEditBox::LastCaret() const
{
    // The caret may sit after the last character but stays below m_maxCount - 1, and never below
    // 0. Example: m_maxCount 10 with 20 characters gives 9; an empty text gives 0.
    return std::max(0, std::min(Length(), m_maxCount - 1));
}

std::wstring GUIEditBox::Substring(std::int32_t begin, std::int32_t end) const
{
    // Out-of-range bounds are clamped rather than rejected, and end never precedes begin.
    begin = std::clamp(begin, 0, Length());
    end = std::clamp(end, begin, Length());
    return m_editText.substr(static_cast<std::size_t>(begin),
                             static_cast<std::size_t>(end - begin));
}

float GUIEditBox::MeasureWidth(const std::wstring& text)
{
    if (text.empty())
        return 0.0f;
    // The width is the measured box's horizontal extent; empty text skips measuring and counts as
    // 0.
    const BoundingBox box = MeasureText(text);
    return box.localMax.x - box.localMin.x;
}

void GUIEditBox::SetText(const std::wstring& text)
{
    m_editText = text;
    // The caret goes to the end, and the view scrolls forward from 0 only as far as needed for the
    // caret to fit.
    m_caret = LastCaret();
    m_firstVisible = 0;
    UpdateVisibleText();
    m_rebuild = true;
}

void GUIEditBox::SetCaretCharacter(wchar_t caret)
{
    m_caretCharacter = caret;
    m_caretText.assign(1, caret);
    m_rebuild = true;
}

void GUIEditBox::SetCaret(std::int32_t caret)
{
    m_caret = std::clamp(caret, 0, LastCaret());
    m_firstVisible = std::min(m_firstVisible, m_caret);
    UpdateVisibleText();
    m_rebuild = true;
}

void GUIEditBox::SetMaxVisibleTextLength(float width)
{
    m_visibleWidth = width;
    // Re-applies the current text so the caret and scroll are recomputed for the new width.
    SetText(std::wstring(m_editText));
}

void GUIEditBox::UpdateVisibleText()
{
    m_caret = std::clamp(m_caret, 0, LastCaret());
    m_firstVisible = std::clamp(m_firstVisible, 0, m_caret);
    // Nothing to scroll when the caret is at the scroll start or when the text up to the caret,
    // plus the caret glyph, already fits.
    if (m_firstVisible >= m_caret ||
        MeasureWidth(Substring(m_firstVisible, m_caret) + m_caretText) <= m_visibleWidth)
        return;
    // Binary search for the smallest start from which the text up to the caret, with the glyph, is
    // narrower than the visible width; moving the start left only adds width. If no start fits,
    // best stays at the caret itself.
    std::int32_t low = m_firstVisible;
    std::int32_t high = m_caret;
    std::int32_t best = m_caret;
    while (low <= high)
    {
        const std::int32_t middle = (low + high) / 2;
        if (MeasureWidth(Substring(middle, m_caret) + m_caretText) < m_visibleWidth)
        {
            best = std::min(best, middle);
            high = middle - 1;
        }
        else
        {
            low = middle + 1;
        }
    }
    m_firstVisible = best;
}

bool GUIEditBox::IsAllowedLetter(wchar_t c) const
{
    // An empty m_inputLetters allows every letter.
    return m_anyLetter || m_inputLetters.empty() || m_inputLetters.find(c) != std::wstring::npos;
}

bool GUIEditBox::IsInputLetter(wchar_t c)
{
    // Length must stay below m_maxCount - 1 so the caret keeps a place after the text; the width
    // test appends the letter at the end, wherever the caret is.
    if (!IsAllowedLetter(c) || Length() >= m_maxCount - 1)
        return false;
    return MeasureWidth(m_editText + c) <= m_maxTextWidth;
}

bool GUIEditBox::IsAccepted(wchar_t c)
{
    if (m_refuseSymbols && kSymbols.find(c) != std::wstring_view::npos)
        return false;
    // For other characters, the base style's font decides on the 16-bit code.
    const GUIFont* font = GetBaseStyle()->font;
    if (font != nullptr && font->IsTypeable(static_cast<std::uint16_t>(c)))
        return true;
    // A box refusing symbols takes a space only when its font makes it
    // typeable.
    return !m_refuseSymbols && c == L' ';
}

void GUIEditBox::BackUpAfterLeft()
{
    // Scrolls back only when the caret reached or passed the first visible character, by up to
    // kScrollStep characters and never below 0.
    if (m_caret > m_firstVisible)
        return;
    m_firstVisible -= std::min(kScrollStep, m_firstVisible);
    UpdateVisibleText();
}

void GUIEditBox::CaretStep()
{
    // First finds the scroll start that would show the end of the text (atEnd), then moves the
    // caret right by one. If the text from the old start through the new caret no longer fits, it
    // scrolls by kScrollStep, but never beyond atEnd.
    const std::int32_t before = m_caret;
    if (before < Length())
    {
        const std::int32_t old = m_firstVisible;
        m_caret = LastCaret();
        m_firstVisible = 0;
        UpdateVisibleText();
        const std::int32_t atEnd = m_firstVisible;
        m_caret = std::min(before + 1, LastCaret());
        if (MeasureWidth(Substring(old, m_caret + 1) + m_caretText) > m_visibleWidth)
            m_firstVisible = std::min(atEnd, old + kScrollStep);
        else
            m_firstVisible = old;
        // In a narrow box the step could pass the caret.
        m_firstVisible = std::min(m_firstVisible, m_caret);
    }
    m_rebuild = true;
}

bool GUIEditBox::HandleKey(std::uint32_t key)
{
    switch (key)
    {
    case kInsert:
        m_overwrite = !m_overwrite;
        // Mode switches and caret moves return false, because only edits of the text count as
        // changes for the print sound.
        return false;
    case kDelete:
        // Delete removes the character under the caret, and the caret stays where it is.
        if (m_caret >= Length())
            return false;
        m_editText.erase(static_cast<std::size_t>(m_caret), 1);
        m_rebuild = true;
        return true;
    case kBackspace:
        // Always the character before the caret, also just before the end.
        if (m_caret <= 0)
            return false;
        m_editText.erase(static_cast<std::size_t>(m_caret - 1), 1);
        --m_caret;
        BackUpAfterLeft();
        m_rebuild = true;
        return true;
    case kLeft:
        if (m_caret > 0)
        {
            --m_caret;
            BackUpAfterLeft();
        }
        m_rebuild = true;
        return false;
    case kRight:
        if (m_caret < Length())
            CaretStep();
        return false;
    case kHome:
        // Home scrolls back to the start without measuring.
        m_caret = 0;
        m_firstVisible = 0;
        m_rebuild = true;
        return false;
    case kEnd:
        m_caret = LastCaret();
        UpdateVisibleText();
        m_rebuild = true;
        return false;
    default:
        return false;
    }
}

bool GUIEditBox::HandleCharacter(std::uint32_t code)
{
    // Control characters (the window also makes them for Backspace, Tab,
    // Enter, Escape and Ctrl+letter) and what a 16-bit text cannot hold.
    if (code < 32 || code == 127 || code > 0xFFFF)
        return false;
    // Characters typed while either Alt key is held are ignored.
    const Controls* controls = Controls::instance;
    if (controls != nullptr && (controls->IsKeyPressed("LALT") || controls->IsKeyPressed("RALT")))
        return false;
    const auto c = static_cast<wchar_t>(code);
    if (!IsAccepted(c))
        return false;

    const auto caret = static_cast<std::size_t>(m_caret);
    // Inserts when not overwriting or when at the end of the text; otherwise replaces the
    // character under the caret.
    if (!m_overwrite || m_caret >= Length())
    {
        if (!IsInputLetter(c))
            return false;
        m_editText.insert(caret, 1, c);
    }
    else
    {
        // Overwriting passes the same letter and width tests.
        std::wstring replaced = m_editText;
        replaced[caret] = c;
        if (!IsAllowedLetter(c) || MeasureWidth(replaced) > m_maxTextWidth)
            return false;
        m_editText = std::move(replaced);
    }
    m_rebuild = true;
    // In both modes the caret moves past the new character and the view scrolls if needed.
    CaretStep();
    return true;
}

void GUIEditBox::Rebuild()
{
    // Cleared first; the text is cut and the caret placed from the current state below.
    m_rebuild = false;
    m_caret = std::clamp(m_caret, 0, LastCaret());
    m_firstVisible = std::clamp(m_firstVisible, 0, m_caret);
    // Shows the text from the scroll start to its end, cut to the longest prefix that fits; at
    // least one character stays even when it alone is too wide.
    std::wstring shown = Substring(m_firstVisible, Length());
    if (MeasureWidth(shown) > m_visibleWidth)
    {
        std::size_t low = 1;
        std::size_t high = shown.size();
        std::size_t best = 1;
        while (low <= high)
        {
            const std::size_t middle = (low + high) / 2;
            if (MeasureWidth(shown.substr(0, middle)) <= m_visibleWidth)
            {
                best = middle;
                low = middle + 1;
            }
            else
            {
                high = middle - 1;
            }
        }
        shown.resize(best);
    }
    // The glyph goes at the caret's offset within the shown text, or at its end when the cut left
    // the caret beyond it.
    const std::size_t at =
        std::min(static_cast<std::size_t>(m_caret - m_firstVisible), shown.size());
    shown.insert(at, m_caretText);
    GUITextLabel::SetText(shown);
    m_caretIndex = static_cast<std::uint32_t>(at);
    // -1 matches neither shown nor hidden, so the next ShowCaret colours the new glyph.
    m_caretShown = -1;
}

void GUIEditBox::ShowCaret()
{
    bool visible = IsEnabled();
    if (visible && TimerManager::instance != nullptr)
        visible = static_cast<std::int64_t>(2.0f * TimerManager::instance->GetTime()) % 2 == 0;
    // An unchanged caret needs no vertex rewrite.
    if (m_caretShown == static_cast<int>(visible))
        return;
    m_caretShown = visible;
    // Hiding gives the glyph at m_caretIndex a default-constructed Color, and showing gives back
    // the base style's colour.
    SetCharacterColor(visible ? GetBaseStyle()->color : Color{}, m_caretIndex);
}

bool GUIEditBox::Update(const std::vector<Vector2>& points, bool held, bool hit)
{
    if (!GUITextLabel::Update(points, held, hit))
    {
        // A disabled box still shows its current text, without the caret.
        if (IsVisible() && !IsEnabled())
        {
            if (m_rebuild)
                Rebuild();
            ShowCaret();
        }
        return false;
    }

    bool changed = false;
    if (!m_active)
    {
        // Activation needs a hit over a hovered, enabled box whose effective alpha is above
        // kAlphaTolerance; the frame that activates the box reads no typing.
        m_active = IsEnabled() && GetEffectiveAlpha() > kAlphaTolerance && IsHovered() && hit;
    }
    else if (IsEnabled() && Window::instance != nullptr &&
             (Controls::instance == nullptr || !Controls::instance->IsIgnoringInput()))
    {
        // Inputs are applied in their order, so a character followed by a Backspace in the same
        // frame both take effect.
        for (const TypedInput& input : Window::instance->GetTypedInput())
        {
            if (input.kind == TypedInput::Key)
                changed = HandleKey(input.code) || changed;
            else
                changed = HandleCharacter(input.code) || changed;
        }
    }

    if (m_rebuild)
        Rebuild();
    ShowCaret();
    // One print sound for all the changes of a frame.
    if (changed && m_sounds != nullptr)
        m_sounds->PlayGroup(m_printSound);
    return true;
}

bool GUIEditBox::Render()
{
    // Nothing is added here, because the caret glyph is already part of the label's text.
    return GUITextLabel::Render();
}

} // namespace ZephraEngine
