#pragma once

// A bitmap font: glyphs on the frames (pages) of its shader's first texture
// layer, kerning and the metrics text layout reads. Text draws as one quad
// model per page, made and filled by the font for the labels that own them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/resources/GUIFontFile.h"

namespace ZephraEngine
{

class Camera;
class Model;
class Shader;
class ShaderDescriptor;

// Working space of the labels, per page of a font.
struct GUIFontPage
{
    std::uint32_t characterCount = 0;
    std::uint32_t nextQuad = 0;
    Model* model = nullptr;
};

class GUIFont
{
public:
    // Model flags of a page model: static, triangle list, coloured,
    // transparent, no depth key, dynamic vertex buffer.
    static constexpr std::uint32_t kPageModelFlags = 0x200C29;
    static constexpr std::uint32_t kCacheLimit = 8388608;

    // Reads the font file at path; a missing or damaged file is logged and
    // leaves what was read (possibly no glyphs). The page count is the frame
    // count of the description's first texture layer (1 without layer).
    GUIFont(const ShaderDescriptor& description, bool multiFrame, Camera* camera,
            const std::string& path);
    virtual ~GUIFont();

    GUIFont(const GUIFont&) = delete;
    GUIFont& operator=(const GUIFont&) = delete;

    // The first glyph of the code, or null.
    const GUIGlyph* FindGlyph(std::uint16_t code) const;
    // Whether the character's first glyph is typeable; for the space, which
    // keeps no glyph, whether its entry was.
    bool IsTypeable(std::uint16_t code) const;
    // 0 without glyph.
    std::int32_t GetAdvance(std::uint16_t code) const;
    // 0 for a pair not in the table.
    std::int32_t GetKerning(std::uint16_t first, std::uint16_t second) const;
    // A model of quadCount quads showing frame page of the first texture
    // layer, through the model manager (which pools it; the caller owns it).
    // Null without model manager.
    Model* CreatePageModel(std::uint32_t quadCount, std::uint32_t page);
    // Writes quad quadIndex of model at the position and size (each truncated
    // toward zero) with the glyph's texture cell. vertices is the data of the
    // model's vertex buffer locked whole (null: the font locks it). Writing
    // the buffer's last quad unlocks it and updates the model's box. A quad
    // outside the buffer is not written.
    void WriteGlyphQuad(void* vertices, const GUIGlyph& glyph, Model& model,
                        std::uint32_t quadIndex, const Vector2& position, const Vector2& size,
                        const Color& color);
    // The same with the colour packed by the model's vertex buffer, so a
    // caller writing a run of one colour packs it once.
    void WriteGlyphQuad(void* vertices, const GUIGlyph& glyph, Model& model,
                        std::uint32_t quadIndex, const Vector2& position, const Vector2& size,
                        std::uint32_t packedColor);
    // Zeroes every page's counters and model.
    void ResetPages();

    Camera* GetCamera() const { return m_camera; }
    Shader* GetShader() const { return m_shader; }
    const ShaderDescriptor& GetDescription() const;
    std::uint32_t GetGlyphCount() const { return m_glyphCount; }
    const std::vector<GUIGlyphEntry>& GetGlyphs() const { return m_glyphs; }
    const GUIKerningTable& GetKerningTable() const { return m_kerning; }
    const std::array<std::uint32_t, 8>& GetTail() const { return m_tail; }
    // Largest glyph width ratio of the file.
    float GetFixedPitchWidth() const { return m_fixedPitchWidth; }
    // The version the file was read as (unknown versions read as 203).
    std::uint32_t GetVersion() const { return m_version; }
    bool IsSinglePage() const { return m_pages.size() <= 1; }
    std::uint32_t GetPageCount() const { return static_cast<std::uint32_t>(m_pages.size()); }
    std::vector<GUIFontPage>& GetPages() { return m_pages; }
    const std::vector<GUIFontPage>& GetPages() const { return m_pages; }

    // Glyph height in virtual units at scale 1.
    float GetSize() const { return m_size; }
    void SetSize(float size) { m_size = size; }
    // Width of a character without glyph, as a fraction of the size.
    float GetSpaceWidth() const { return m_spaceWidth; }
    void SetSpaceWidth(float width) { m_spaceWidth = width; }
    // A style's default intersymbol factor.
    float GetShiftRatio() const { return m_shiftRatio; }
    void SetShiftRatio(float ratio) { m_shiftRatio = ratio; }
    float GetVirtualScale() const { return m_virtualScale; }
    void SetVirtualScale(float scale) { m_virtualScale = scale; }
    float GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing) { m_lineSpacing = spacing; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }

private:
    Camera* m_camera;
    std::unique_ptr<ShaderDescriptor> m_description;
    Shader* m_shader = nullptr;
    std::uint32_t m_glyphCount = 0;
    std::vector<GUIGlyphEntry> m_glyphs;
    float m_size = 1.0f;
    float m_spaceWidth = 1.0f;
    float m_shiftRatio = 1.0f;
    float m_virtualScale = 1.0f;
    std::array<std::uint32_t, 8> m_tail{};
    GUIKerningTable m_kerning;
    float m_lineSpacing = 1.2f;
    float m_fixedPitchWidth = 0.0f;
    std::vector<GUIFontPage> m_pages;
    std::uint32_t m_version = 0;
    bool m_typeableSpace = false;
    Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace ZephraEngine
