#pragma once

// A one-line text entry over a text label: keeps the edited text apart,
// shows the part that fits the visible width with a blinking caret "|",
// takes the frame's keys and typed characters in order, restricts what may
// be typed, and plays the print sound when the text changes. The label runs
// in plain mode, so typed braces stay text.

#include <cstdint>
#include <string>

#include "engine/gui/GUITextLabel.h"

namespace ZephraEngine
{

class GUISoundGroupManager;
struct TypedInput;

class GUIEditBox : public GUITextLabel
{
public:
    static constexpr std::int32_t kDefaultMaxCount = 1024;
    static constexpr float kDefaultWidth = 1024.0f;
    // Characters the first visible index moves back by at a time.
    static constexpr std::int32_t kScrollStep = 5;

    // sounds and groups may be null; the rest as GUITextLabel's.
    GUIEditBox(GUISoundGroupManager* sounds, GUIFontManager* fonts,
               GUITextLabelGroupManager* groups, Camera* guiCamera, GUIWindow* parent,
               const Vector2& position, const Vector2& size, const Model* model,
               const ShaderDescriptor* description);

    bool Update(const std::vector<Vector2>& points, bool held, bool hit) override;
    bool Render() override;

    // Replaces the edited text; the caret goes to its end.
    void SetText(const std::wstring& text);
    // Clamped to the text; the first visible index follows.
    void SetCaret(std::int32_t caret);
    void SetMaxVisibleTextLength(float width);
    // Moves the first visible index up to the smallest start that shows the
    // text up to the caret with the caret.
    void UpdateVisibleText();
    // Whether c may be added at the end of the text.
    bool IsInputLetter(wchar_t c);

    const std::wstring& GetEditText() const { return m_editText; }
    std::int32_t GetCaret() const { return m_caret; }
    std::int32_t GetFirstVisible() const { return m_firstVisible; }
    bool IsActive() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool IsOverwrite() const { return m_overwrite; }
    void SetOverwrite(bool overwrite) { m_overwrite = overwrite; }
    // The text holds at most count - 1 characters.
    std::int32_t GetMaxCount() const { return m_maxCount; }
    void SetMaxCount(std::int32_t count) { m_maxCount = count; }
    float GetMaxTextWidth() const { return m_maxTextWidth; }
    void SetMaxTextWidth(float width) { m_maxTextWidth = width; }
    float GetVisibleWidth() const { return m_visibleWidth; }
    const std::wstring& GetInputLetters() const { return m_inputLetters; }
    void SetInputLetters(const std::wstring& letters) { m_inputLetters = letters; }
    bool IsAnyLetter() const { return m_anyLetter; }
    void SetAnyLetter(bool any) { m_anyLetter = any; }
    bool IsRefusingSymbols() const { return m_refuseSymbols; }
    void SetRefusingSymbols(bool refuse) { m_refuseSymbols = refuse; }
    const std::string& GetPrintSound() const { return m_printSound; }
    void SetPrintSound(const std::string& group) { m_printSound = group; }
    wchar_t GetCaretCharacter() const { return m_caretCharacter; }
    // The caret shows as this one character; the box is laid out again.
    void SetCaretCharacter(wchar_t caret);

    // The width of text laid out with the box's settings.
    float MeasureWidth(const std::wstring& text);

private:
    // True when the text changed.
    bool HandleKey(std::uint32_t key);
    bool HandleCharacter(std::uint32_t code);
    bool IsAccepted(wchar_t c);
    bool IsAllowedLetter(wchar_t c) const;
    // After moving the caret left: the first visible index backs up by up
    // to five characters when the caret reached it.
    void BackUpAfterLeft();
    void CaretStep();
    void Rebuild();
    void ShowCaret();
    std::int32_t Length() const { return static_cast<std::int32_t>(m_editText.size()); }
    std::int32_t LastCaret() const;
    std::wstring Substring(std::int32_t begin, std::int32_t end) const;

    GUISoundGroupManager* m_sounds = nullptr;
    wchar_t m_caretCharacter = L'|';
    std::wstring m_caretText = L"|";
    std::int32_t m_maxCount = kDefaultMaxCount;
    float m_maxTextWidth = kDefaultWidth;
    float m_visibleWidth = kDefaultWidth;
    bool m_overwrite = false;
    std::wstring m_inputLetters;
    bool m_anyLetter = false;
    std::int32_t m_caret = 0;
    std::int32_t m_firstVisible = 0;
    std::wstring m_editText;
    bool m_rebuild = true;
    std::string m_printSound = "gui_default_edit_box_print";
    bool m_refuseSymbols = false;
    bool m_active = true;
    // Where the caret sits in the label, and whether it was last shown (-1:
    // not since the last rebuild).
    std::uint32_t m_caretIndex = 0;
    int m_caretShown = -1;
};

} // namespace ZephraEngine
