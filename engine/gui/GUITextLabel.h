#pragma once

// A window that shows wide text in bitmap fonts. Markup runs set font,
// colour, scale and an id: {rule font(name) color(r g b a) scale(s) id(x)}{text}.
// Lines break at spaces, optionally before any letter, never before the
// no-break letters; lines align inside the size, and the text can shrink to
// fit it, alone or with a named group. All work waits for Render or
// GetTextBox; the glyphs draw as one model per font page.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoundingBox.h"
#include "engine/core/Color.h"
#include "engine/gui/GUIWindow.h"

namespace ZephraEngine
{

class GUIFont;
class GUIFontManager;
class GUITextLabelGroupManager;
struct GUIGlyph;

struct TextStyle
{
    GUIFont* font = nullptr;
    float scale = 1.0f;
    float intersymbolFactor = 1.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string id;
};

class GUITextLabel : public GUIWindow
{
public:
    static constexpr std::uint32_t kAlignCenterH = 0x1;
    static constexpr std::uint32_t kAlignCenterV = 0x2;
    static constexpr std::uint32_t kAlignLeft = 0x4;
    static constexpr std::uint32_t kAlignRight = 0x8;
    static constexpr std::uint32_t kAlignTop = 0x10;
    static constexpr std::uint32_t kAlignBottom = 0x20;
    static constexpr float kDefaultLineSpacing = 1.2f;

    struct Character
    {
        std::uint16_t code = 0;
        TextStyle* style = nullptr;
        // Label space, y up: the glyph's left edge and bottom.
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        Model* pageModel = nullptr;
        std::uint16_t quadIndex = 0;
        const GUIGlyph* glyph = nullptr;
        // Looked up once per parse: the glyph's advance and, from version
        // 300 on, the kerning to the next character.
        std::int32_t advance = 0;
        std::int32_t kerning = 0;
    };

    struct Placement
    {
        float x = 0.0f;
        float y = 0.0f;
        float scale = 1.0f;
        Color color;
    };

    // Either manager may be null; the window's arguments as GUIWindow's.
    GUITextLabel(GUIFontManager* fonts, GUITextLabelGroupManager* groups, Camera* guiCamera,
                 GUIWindow* parent, const Vector2& position, const Vector2& size,
                 const Model* model, const ShaderDescriptor* description);
    // Leaves its group; the text models leave the model manager.
    ~GUITextLabel() override;

    bool Update(const std::vector<Vector2>& points, bool held, bool hit) override;
    bool Render() override;
    void SetSize(const Vector2& size) override;
    void SetCamera(Camera* camera) override;
    void UpdateVisibility() override;

    // Trailing line feed gets a space, carriage returns go, every empty
    // line gets a space.
    void SetText(const std::wstring& text);
    // The registered font (none for an empty or unknown name) with its
    // factor and colour; the label takes its line spacing.
    void SetFont(const std::string& name, TextStyle* style);
    void SetTextColor(const Color& color, TextStyle* style);
    void SetFontSize(TextStyle* style, float scale);
    void SetLineSpacing(float spacing);
    // On the base style.
    void SetIntersymbolFactor(float factor);
    void SetInscribableGroup(const std::string& name);
    // Runs the pending work; the laid-out extent in label space.
    const BoundingBox& GetTextBox();
    // The text box text would have in this label (same settings and size).
    BoundingBox MeasureText(const std::wstring& text);
    // Out of range does nothing.
    void SetCharacterColor(const Color& color, std::uint32_t index);
    // Marks every label of the group for a group fit.
    void InvalidateGroup();

    void SetAlignment(std::uint32_t flags);
    void SetFontHeight(float height);
    void SetFixedPitch(bool on);
    void SetMultilined(bool on);
    // Also resets the fit scale to 1.
    void SetInscribable(bool on);
    void SetBreakAnywhere(bool on);
    void SetNoBreakLetters(const std::wstring& letters);
    // The whole text is one base-style run; braces are text.
    void SetPlainText(bool on);

    // The steps Render and GetTextBox run when pending.
    void ParseText();
    void UpdateCharacters();
    void UpdateLayout();
    void UpdateVertices();
    // Line layout into the extent.
    void LayoutLines(Vector2& minimum, Vector2& maximum);
    // Shrinks the fit scale in steps of 0.01 until the text fits.
    void LayoutFitted(Vector2& minimum, Vector2& maximum);
    // Every label of the group ends with the smallest scale any needed.
    void LayoutGroup();

    const std::wstring& GetText() const { return m_text; }
    // The text changed since the characters were last parsed.
    bool IsParsePending() const { return m_parsePending; }
    TextStyle* GetBaseStyle() { return m_baseStyle.get(); }
    const std::vector<std::unique_ptr<TextStyle>>& GetStyles() const { return m_styles; }
    const std::vector<Character>& GetCharacters() const { return m_characters; }
    const std::vector<Placement>& GetPlacements() const { return m_placements; }
    const std::vector<Model*>& GetTextModels() const { return m_textModels; }
    std::uint32_t GetAlignment() const { return m_alignment; }
    float GetFitScale() const { return m_fitScale; }
    float GetFontHeight() const { return m_fontHeight; }
    float GetLineSpacing() const { return m_lineSpacing; }
    bool IsFixedPitch() const { return m_fixedPitch; }
    bool IsMultilined() const { return m_multilined; }
    bool IsInscribable() const { return m_inscribable; }
    bool IsBreakAnywhere() const { return m_breakAnywhere; }
    bool IsPlainText() const { return m_plainText; }
    const std::string& GetGroupName() const { return m_groupName; }
    bool IsGroupFitPending() const { return m_groupFitPending; }
    std::int32_t GetLineCount() const { return m_lineCount; }
    float GetAppliedTextAlpha() const { return m_appliedTextAlpha; }
    const std::wstring& GetNoBreakLetters() const { return m_noBreakLetters; }

    // The extent of the line being laid out.
    struct Line
    {
        float minX;
        float minY;
        float maxX;
        float maxY;
        std::uint32_t count;
    };

private:
    struct MeasuringCopy
    {
    };

    GUITextLabel(const GUITextLabel& source, MeasuringCopy);

    void AddRun(std::size_t begin, std::size_t end, TextStyle* style);
    void ParseRule(std::size_t& position);
    void DeleteTextModels();
    void RunPendingWork();
    bool Fits(const Vector2& minimum, const Vector2& maximum) const;
    // Ends the line of characters [lineStart, last]: alignment shift, pen
    // drop and the extent; the line starts anew.
    void EndLine(std::size_t lineStart, std::size_t last, Vector2& pen, Line& line,
                 Vector2& minimum, Vector2& maximum);

    GUIFontManager* m_fonts = nullptr;
    GUITextLabelGroupManager* m_groups = nullptr;
    bool m_measuring = false;
    std::uint32_t m_alignment = 0;
    float m_fitScale = 1.0f;
    float m_fontHeight = 0.0f;
    float m_lineSpacing = kDefaultLineSpacing;
    bool m_fixedPitch = false;
    bool m_multilined = false;
    bool m_inscribable = false;
    std::string m_groupName;
    bool m_groupFitPending = false;
    bool m_breakAnywhere = false;
    bool m_plainText = false;
    std::wstring m_text;
    std::unique_ptr<TextStyle> m_baseStyle;
    std::vector<std::unique_ptr<TextStyle>> m_styles;
    std::vector<Character> m_characters;
    std::vector<Placement> m_placements;
    bool m_parsePending = false;
    bool m_charactersPending = false;
    bool m_layoutPending = false;
    bool m_colorsPending = false;
    std::vector<Model*> m_textModels;
    BoundingBox m_textBox;
    std::int32_t m_lineCount = 1;
    float m_appliedTextAlpha = 0.0f;
    std::wstring m_noBreakLetters;
};

} // namespace ZephraEngine
