/*
 * Builds the console's GUI window once, with a corner label, a prompt, an edit box and a scroll
 * marker, and registers four configuration variables bound to the console's fields. Update runs
 * once a frame. It appends the frame's log messages as coloured lines, toggles and animates the
 * state between opening, open, closing and closed by moving m_y, and dispatches typed keys. Lines
 * are kept newest last, and RebuildLineLabels recreates their labels only when m_linesDirty is
 * set, so anything that changes lines or scrolling must set that flag. Executed lines go through
 * the configuration and into the history.
 */
#include "engine/runtime/Console.h"

#include <algorithm>

#include "compat/win32/Win32Dialogs.h"
#include "engine/core/BoundingBox.h"
#include "engine/core/Config.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TimerManager.h"
#include "engine/gui/GUIEditBox.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Window.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"

namespace ZephraEngine
{
namespace
{

// The variables the constructor binds to this object's fields; the destructor walks this list, so
// any new bound variable belongs here too.
constexpr const char* kVariables[] = {"ui_console_alpha", "ui_console_size", "ui_console_speed",
                                      "ui_console_key"};
constexpr std::uint32_t kTab = 9;
constexpr std::uint32_t kEnter = 13;
constexpr std::uint32_t kEscape = 27;
constexpr std::uint32_t kPageUp = 33;
constexpr std::uint32_t kPageDown = 34;
constexpr std::uint32_t kUp = 38;
constexpr std::uint32_t kDown = 40;
// Upper bound of the binary search for how many '^' fit across the scroll marker.
constexpr std::uint32_t kMaxMarkerCount = 254;

const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

Color LevelColor(std::int32_t level)
{
    switch (level)
    {
    case MESSAGE_HIGHLIGHT:
        return {0.0f, 1.0f, 0.0f, 1.0f};
    case MESSAGE_WARNING:
        return {0.5f, 0.5f, 0.5f, 1.0f};
    case MESSAGE_ERROR:
    case MESSAGE_FATAL:
        return {1.0f, 0.0f, 0.0f, 1.0f};
    default:
        return kWhite;
    }
}

float Width(const BoundingBox& box)
{
    return box.localMax.x - box.localMin.x;
}

} // namespace

Console::Console(const ShaderDescriptor* background, const std::string& fontName,
                 const std::wstring& cornerText, float alpha, float size, float speed)
    : m_cornerText(cornerText), m_fontName(fontName)
{
    Config& config = *Config::instance;
    // Bound to m_alpha, m_size, m_speed and m_toggleKey, which Update reads every frame; the
    // arguments are passed as text with four decimals.
    config.AddVariable("ui_console_alpha", CONFIG_TYPE_FLOAT, true, &m_alpha,
                       FloatToString(alpha, 4));
    config.AddVariable("ui_console_size", CONFIG_TYPE_FLOAT, true, &m_size, FloatToString(size, 4));
    config.AddVariable("ui_console_speed", CONFIG_TYPE_FLOAT, true, &m_speed,
                       FloatToString(speed, 4));
    config.AddVariable("ui_console_key", CONFIG_TYPE_STRING, true, &m_toggleKey, "~");

    GUIManager& gui = *GUIManager::instance;
    const GUIFont* font = gui.GetFontManager().FindFont(fontName);
    m_hasFont = font != nullptr;
    if (!m_hasFont)
        MessageManager::instance->Error(L"Console: unknown font '" + NarrowToWide(fontName) + L"'");
    const float fontSize = m_hasFont ? font->GetSize() : 1.0f;
    m_gap = fontSize * 0.2f;
    m_lineHeight = fontSize * 1.2f;

    const float width = gui.GetVirtualWidth();
    const float height = ScreenHeight();
    // The window sits at -m_y, the same convention Update uses.
    m_y = height;
    m_window = gui.CreateGUIWindow(Vector2{0.0f, -m_y}, Vector2{width, height}, nullptr, background,
                                   nullptr);
    // Right-aligned in a label 3 units narrower than the screen.
    m_cornerLabel = MakeLabel(0.0f, m_gap, width - 3.0f, cornerText);
    m_cornerLabel->SetAlignment(GUITextLabel::kAlignRight | GUITextLabel::kAlignTop);
    m_promptLabel = MakeLabel(0.0f, m_lineHeight + m_gap, width, m_prompt);

    const float promptWidth = m_hasFont ? Width(m_promptLabel->MeasureText(m_prompt)) : 0.0f;
    // The edit box starts at twice the prompt's measured width, or at 0 without a font.
    const float editX = 2.0f * promptWidth;
    m_editBox = gui.CreateGUIEditBox(ChildPosition(editX, m_lineHeight + m_gap),
                                     Vector2{width - editX - 1.0f, m_lineHeight}, nullptr, nullptr,
                                     m_window);
    if (m_hasFont)
        m_editBox->SetFont(fontName, m_editBox->GetBaseStyle());
    m_editBox->SetAlignment(GUITextLabel::kAlignLeft | GUITextLabel::kAlignTop);
    // The box holds at most count - 1 characters.
    m_editBox->SetMaxCount(kMaxLineLength + 1);
    m_editBox->SetMaxVisibleTextLength(width - editX - 1.0f);
    m_editBox->SetAnyLetter(true);
    m_editBox->SetActive(false);

    m_scrollMarker = MakeLabel(0.0f, 2.0f * m_lineHeight + m_gap, width, L"^");
    std::uint32_t low = 1;
    std::uint32_t high = kMaxMarkerCount;
    if (m_hasFont)
    {
        // Finds the largest count whose run of '^', measured and doubled, still fits the width;
        // middle rounds up so setting low to middle always shrinks the range. E.g. over 1..254 the
        // first middle is 128: if it fits low becomes 128, else high becomes 127.
        while (low < high)
        {
            const std::uint32_t middle = (low + high + 1) / 2;
            if (2.0f * Width(m_scrollMarker->MeasureText(std::wstring(middle, L'^'))) <= width)
                low = middle;
            else
                high = middle - 1;
        }
    }
    // Without a font the search is skipped and the marker is a single '^'.
    m_scrollMarker->SetText(std::wstring(low, L'^'));
    m_scrollMarker->SetVisible(false);

    m_window->SetVisible(false);
}

Console::~Console()
{
    // The configuration must never point into a deleted console.
    if (Config::instance != nullptr)
        for (const char* name : kVariables)
            Config::instance->StoreValue(name);
    // GUI objects are destroyed only while the manager exists, and the window is deleted only if
    // the manager's list held it.
    if (GUIManager* gui = GUIManager::instance)
    {
        for (GUITextLabel* label : m_lineLabels)
            gui->DestroyGUITextLabel(label);
        gui->DestroyGUITextLabel(m_scrollMarker);
        gui->DestroyGUIEditBox(m_editBox);
        gui->DestroyGUITextLabel(m_promptLabel);
        gui->DestroyGUITextLabel(m_cornerLabel);
        if (gui->GetWindows().Remove(m_window))
            delete m_window;
    }
    ClearLines();
    m_history.clear();
}

float Console::ScreenHeight() const
{
    return GUIManager::instance->GetVirtualHeight();
}

float Console::OpenSize() const
{
    // m_size is the configured open height: 900 on a 768-high screen opens to 768, a negative size
    // to 0.
    return std::clamp(m_size, 0.0f, ScreenHeight());
}

Vector2 Console::ChildPosition(float x, float offset) const
{
    // E.g. height 768, line height 24 and offset 28 give y 716; RebuildLineLabels stacks older
    // lines at larger offsets.
    return Vector2{x, ScreenHeight() - offset - m_lineHeight};
}

GUITextLabel* Console::MakeLabel(float x, float offset, float width, const std::wstring& text)
{
    GUITextLabel* label = GUIManager::instance->CreateGUITextLabel(
        ChildPosition(x, offset), Vector2{width, m_lineHeight}, m_window);
    if (m_hasFont)
        label->SetFont(m_fontName, label->GetBaseStyle());
    label->SetAlignment(GUITextLabel::kAlignLeft | GUITextLabel::kAlignTop);
    label->SetPlainText(true);
    label->SetText(text);
    return label;
}

void Console::Open()
{
    // Only a closing or closed console opens; opening during a close reverses the slide from the
    // current m_y.
    if (m_state != CONSOLE_CLOSING && m_state != CONSOLE_CLOSED)
        return;
    m_state = CONSOLE_OPENING;
    m_window->SetVisible(true);
    m_editBox->SetText(L"");
    m_editBox->SetActive(true);
}

void Console::AddLine(const Color& color, const std::wstring& text)
{
    // Lines only grow until ClearLines; each addition marks the labels for rebuilding on the next
    // frame the console is not closed.
    m_lines.push_back(std::make_unique<ConsoleLine>(ConsoleLine{color, text}));
    m_linesDirty = true;
}

void Console::ClearLines()
{
    m_lines.clear();
    m_linesDirty = true;
}

void Console::Update()
{
    for (const LogMessage& message : MessageManager::instance->GetFrameMessages())
        AddLine(LevelColor(message.level), message.text);

    Controls& controls = *Controls::instance;
    // The key from ui_console_key turns opening or open into closing, and anything else into
    // opening through Open.
    if (controls.IsKeyPressedOnce(m_toggleKey))
    {
        if (m_state == CONSOLE_OPENING || m_state == CONSOLE_OPEN)
        {
            m_state = CONSOLE_CLOSING;
            m_editBox->SetActive(false);
        }
        else
        {
            Open();
        }
    }

    const float height = ScreenHeight();
    const float size = OpenSize();
    const float frameTime = TimerManager::instance->GetFrameTime();
    if (m_state == CONSOLE_OPENING)
    {
        // A speed of 0 or less moves at once.
        m_y = m_speed > 0.0f ? m_y - m_speed * frameTime : height - size;
        if (m_speed <= 0.0f || size < height - m_y)
        {
            m_state = CONSOLE_OPEN;
            m_y = height - size;
            m_editBox->SetActive(true);
        }
    }
    else if (m_state == CONSOLE_CLOSING)
    {
        // Closing moves the top edge back down until it passes the height; a non-positive speed
        // jumps straight past it.
        m_y = m_speed > 0.0f ? m_y + m_speed * frameTime : height + 1.0f;
        if (m_y > height)
        {
            m_state = CONSOLE_CLOSED;
            m_y = height;
            m_window->SetVisible(false);
            // Closing also returns the view to the newest lines.
            m_scrollOffset = 0;
            m_linesDirty = true;
        }
    }
    else if (m_state == CONSOLE_OPEN)
    {
        // Recomputed each frame so a change to ui_console_size or the screen height takes effect
        // while open.
        m_y = height - size;
    }
    m_window->SetPosition(Vector2{0.0f, -m_y});
    // A closed console skips input and label rebuilding, so lines collected meanwhile stay pending
    // until it opens.
    if (m_state == CONSOLE_CLOSED)
        return;

    // The configured alpha is clamped to 0..1 before tinting the background.
    m_window->SetColor(Color{1.0f, 1.0f, 1.0f, std::clamp(m_alpha, 0.0f, 1.0f)});

    // Ctrl+V pastes the clipboard's text into the edit box.
    if (controls.IsKeyPressed("LCTRL") && controls.IsKeyPressedOnce("V"))
        Paste();

    // Keys act only from key events, so "!", "&" and "(" stay typed text.
    if (!controls.IsIgnoringInput() && Window::instance != nullptr)
        for (const TypedInput& input : Window::instance->GetTypedInput())
            if (input.kind == TypedInput::Key)
                HandleKey(input.code);

    // The marker shows whenever the view is scrolled back at all.
    m_scrollMarker->SetVisible(m_scrollOffset != 0);
    if (m_linesDirty)
        RebuildLineLabels();
}

void Console::HandleKey(std::uint32_t key)
{
    switch (key)
    {
    case kTab:
        // An empty box is left alone; otherwise its text is replaced by the completion.
        if (!m_editBox->GetEditText().empty())
            m_editBox->SetText(Complete(std::wstring(m_editBox->GetEditText())));
        break;
    case kEnter:
        // A copy: executing empties the box the text lives in.
        ExecuteLine(std::wstring(m_editBox->GetEditText()));
        break;
    case kEscape:
        m_editBox->SetText(L"");
        break;
    case kPageUp:
        // No upper bound: past the oldest line RebuildLineLabels skips everything and shows no
        // lines.
        ++m_scrollOffset;
        m_linesDirty = true;
        break;
    case kPageDown:
        if (m_scrollOffset > 0)
            --m_scrollOffset;
        m_linesDirty = true;
        break;
    case kUp:
        // m_historyIndex runs from 0 to the history size, where the size stands for a fresh empty
        // line, so Up from there shows the newest entry.
        if (m_historyIndex > 0)
        {
            --m_historyIndex;
            ShowHistoryLine();
        }
        break;
    case kDown:
        if (m_historyIndex < m_history.size())
        {
            ++m_historyIndex;
            ShowHistoryLine();
        }
        break;
    default:
        break;
    }
}

void Console::ShowHistoryLine()
{
    m_editBox->SetText(m_historyIndex < m_history.size() ? m_history[m_historyIndex] : L"");
}

void Console::Paste()
{
    // Reads CF_TEXT from the Win32 clipboard; any failed step leaves the box unchanged, and an
    // opened clipboard is always closed.
    if (!OpenClipboard(nullptr))
        return;
    if (HANDLE data = GetClipboardData(CF_TEXT))
    {
        if (const auto* text = static_cast<const char*>(GlobalLock(data)))
        {
            // One line only, and no more than the box holds.
            std::wstring pasted = NarrowToWide(text);
            pasted = pasted.substr(0, pasted.find_first_of(L"\r\n"));
            const std::wstring& current = m_editBox->GetEditText();
            // E.g. with 500 characters typed there is room for 11 more; a full box gets room 0 and
            // appends nothing.
            const std::size_t room = current.size() < static_cast<std::size_t>(kMaxLineLength)
                                         ? static_cast<std::size_t>(kMaxLineLength) - current.size()
                                         : 0;
            if (!pasted.empty())
                m_editBox->SetText(current + pasted.substr(0, room));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}

void Console::ExecuteLine(const std::wstring& text)
{
    // An empty line or a lone backslash is neither executed nor recorded, and the box keeps it.
    if (text.empty() || text == L"\\")
        return;
    m_editBox->SetText(L"");
    std::string name;
    // The configuration runs the line and reports the name it acted on through name.
    const std::int32_t result = Config::instance->ExecuteCommand(WideToNarrow(text), &name);
    // An empty command leaves no history or echo, although the box is already cleared.
    if (result == COMMAND_EMPTY)
        return;

    // History and echo always start with a backslash: 'x 1' is stored as '\x 1'.
    const std::wstring line = text[0] == L'\\' ? text : L"\\" + text;
    m_history.push_back(line);
    // The index points one past the newest entry, at the empty line.
    m_historyIndex = static_cast<std::uint32_t>(m_history.size());
    AddLine(kBlue, m_prompt + line);

    const std::wstring wideName = NarrowToWide(name);
    switch (result)
    {
    case COMMAND_LOCKED:
        AddLine(kWhite, L"'" + wideName + L"' is read only\n");
        break;
    case COMMAND_NO_VALUE:
        AddLine(kWhite, L"'" + wideName + L"' is '" +
                            NarrowToWide(Config::instance->GetValue(name)) + L"', default is '" +
                            NarrowToWide(Config::instance->GetDefault(name)) + L"'\n");
        break;
    case COMMAND_UNKNOWN:
        AddLine(kWhite, L"Unknown command '" + wideName + L"'\n");
        break;
    default:
        break;
    }
}

std::wstring Console::Complete(const std::wstring& text)
{
    // The prefix is lower-cased and given a leading backslash, then compared against each name
    // with a backslash added.
    std::wstring prefix = text;
    ToLowerW(prefix);
    if (prefix.empty() || prefix[0] != L'\\')
        prefix = L"\\" + prefix;

    std::vector<std::string> names;
    Config::instance->GetVariableNames(names);
    std::vector<std::wstring> candidates;
    for (const std::string& name : names)
    {
        const std::wstring candidate = L"\\" + NarrowToWide(name);
        if (candidate.compare(0, prefix.size(), prefix) == 0)
            candidates.push_back(candidate);
    }
    if (candidates.empty())
        return prefix;
    // A single match completes fully, with a space ready for a value.
    if (candidates.size() == 1)
        return candidates[0] + L" ";

    AddLine(kBlue, prefix);
    std::size_t common = candidates[0].size();
    for (const std::wstring& candidate : candidates)
    {
        AddLine(kWhite, L"    " + candidate);
        std::size_t same = 0;
        while (same < common && same < candidate.size() && candidate[same] == candidates[0][same])
            ++same;
        common = same;
    }
    AddLine(kWhite, L" ");
    return candidates[0].substr(0, common);
}

void Console::RebuildLineLabels()
{
    m_linesDirty = false;
    GUIManager& gui = *GUIManager::instance;
    for (GUITextLabel* label : m_lineLabels)
        gui.DestroyGUITextLabel(label);
    m_lineLabels.clear();

    const float width = gui.GetVirtualWidth();
    const float size = OpenSize();
    // Lines start above the rows of the corner label, prompt and scroll marker, at gap plus three
    // line heights.
    float offset = m_gap + 3.0f * m_lineHeight;
    // Scrolled back by n, the view starts n - 1 lines before the newest.
    const std::size_t skip = m_scrollOffset > 0 ? m_scrollOffset - 1 : 0;
    // Stops once the next line would start beyond the open size, so only lines that fit get
    // labels.
    for (std::size_t i = skip; i < m_lines.size() && offset <= size; ++i)
    {
        // Counted from the end, so older lines go to larger offsets.
        const ConsoleLine& line = *m_lines[m_lines.size() - 1 - i];
        GUITextLabel* label = MakeLabel(0.0f, offset, width, line.text);
        label->SetMultilined(true);
        label->SetTextColor(line.color, label->GetBaseStyle());
        label->GetTextBox();
        m_lineLabels.push_back(label);
        // A wrapped line reporting 3 lines advances by 3 line heights; a count of 0 still advances
        // by one.
        offset +=
            m_lineHeight * static_cast<float>(std::max<std::int32_t>(1, label->GetLineCount()));
    }
}

} // namespace ZephraEngine
