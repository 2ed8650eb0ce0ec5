#pragma once

// The developer console: slides up from the bottom of the GUI's virtual
// screen, shows the log's lines in their level colours and executes typed
// lines through the configuration, with a history and name completion.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/Vector2.h"

namespace ZephraEngine
{

class GUIEditBox;
class GUITextLabel;
class GUIWindow;
class ShaderDescriptor;

struct ConsoleLine
{
    Color color;
    std::wstring text;
};

enum ConsoleState : std::int32_t
{
    CONSOLE_OPENING = 0,
    CONSOLE_OPEN = 1,
    CONSOLE_CLOSING = 2,
    CONSOLE_CLOSED = 3,
};

class Console : public GlobalPointerHolder<Console>
{
public:
    static constexpr std::int32_t kMaxLineLength = 511;

    // Needs the GUI manager and the configuration. An unknown font is logged
    // as an error: the console then lays out as for size 1 and shows no text.
    Console(const ShaderDescriptor* background, const std::string& fontName,
            const std::wstring& cornerText, float alpha, float size, float speed);
    virtual ~Console();

    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void Update();
    void Open();
    void AddLine(const Color& color, const std::wstring& text);
    void ExecuteLine(const std::wstring& text);
    std::wstring Complete(const std::wstring& text);
    void ClearLines();

    ConsoleState GetState() const { return m_state; }
    const std::vector<std::unique_ptr<ConsoleLine>>& GetLines() const { return m_lines; }
    const std::vector<std::wstring>& GetHistory() const { return m_history; }
    std::uint32_t GetHistoryIndex() const { return m_historyIndex; }
    std::uint32_t GetScrollOffset() const { return m_scrollOffset; }
    // The background's top edge, y downwards from the top of the screen.
    float GetY() const { return m_y; }
    float GetLineHeight() const { return m_lineHeight; }
    GUIWindow* GetWindow() const { return m_window; }
    GUIEditBox* GetEditBox() const { return m_editBox; }
    GUITextLabel* GetScrollMarker() const { return m_scrollMarker; }
    const std::vector<GUITextLabel*>& GetLineLabels() const { return m_lineLabels; }

private:
    // The screen height and the open size clamped to 0..H.
    float ScreenHeight() const;
    float OpenSize() const;
    // y (downwards) of a child at offset from the background's top.
    Vector2 ChildPosition(float x, float offset) const;
    GUITextLabel* MakeLabel(float x, float offset, float width, const std::wstring& text);
    void HandleKey(std::uint32_t key);
    void Paste();
    void ShowHistoryLine();
    void RebuildLineLabels();

    ConsoleState m_state = CONSOLE_CLOSED;
    std::string m_toggleKey = "~";
    float m_alpha = 1.0f;
    float m_size = 0.0f;
    float m_speed = 0.0f;
    std::wstring m_prompt = L"]";
    std::wstring m_cornerText;
    std::string m_fontName;
    bool m_hasFont = false;
    GUIWindow* m_window = nullptr;
    GUITextLabel* m_cornerLabel = nullptr;
    GUITextLabel* m_promptLabel = nullptr;
    GUIEditBox* m_editBox = nullptr;
    GUITextLabel* m_scrollMarker = nullptr;
    std::vector<GUITextLabel*> m_lineLabels;
    std::vector<std::unique_ptr<ConsoleLine>> m_lines;
    std::uint32_t m_scrollOffset = 0;
    std::vector<std::wstring> m_history;
    std::uint32_t m_historyIndex = 0;
    float m_gap = 0.0f;
    float m_lineHeight = 0.0f;
    // Downwards from the top of the screen, as the window's top edge.
    float m_y = 0.0f;
    bool m_linesDirty = true;
};

} // namespace ZephraEngine
