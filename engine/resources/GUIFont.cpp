/*
 * Loads a bitmap font file at construction, logging errors rather than throwing, and answers
 * glyph, advance and kerning lookups from the parsed data. Text is drawn through page models.
 * CreatePageModel makes a quad model fixed to one texture frame and creates the shared shader on
 * first use. WriteGlyphQuad then fills that model one glyph at a time and ends the page when the
 * last quad is written. The destructor gives the shader back to the shader manager.
 */
#include "engine/resources/GUIFont.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/GUIQuadWriter.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ResourceFile.h"
#include "engine/resources/ResourceLog.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/VertexBuffer.h"

namespace ZephraEngine
{
namespace
{

// Where a coloured vertex's normal sits.
constexpr std::size_t kNormalOffset = 12;

void StoreFloats(std::uint8_t* out, std::initializer_list<float> values)
{
    // memcpy writes each float at its byte position whatever the alignment of the vertex data.
    for (float value : values)
    {
        std::memcpy(out, &value, sizeof value);
        out += sizeof value;
    }
}

std::uint32_t PageCountOf(const ShaderDescriptor& description)
{
    const std::vector<TextureLayer>& layers = description.GetLayers();
    // A layer with a frame count of 0 still counts as one page.
    return layers.empty() ? 1 : std::max<std::uint32_t>(layers.front().frameCount, 1);
}

} // namespace

GUIFont::GUIFont(const ShaderDescriptor& description, bool /*multiFrame*/, Camera* camera,
                 const std::string& path)
    : m_camera(camera), m_description(std::make_unique<ShaderDescriptor>(description))
{
    const std::uint32_t pageCount = PageCountOf(description);

    const std::wstring widePath = NarrowToWide(path);
    GUIFontFile file;
    // ReadResourceFile can throw FileError, while ParseGUIFontFile collects its own read faults in
    // errors. Either way the messages are logged below and the font is still built from what file
    // holds.
    try
    {
        const ResourceFile content = ReadResourceFile(path, kCacheLimit);
        file = ParseGUIFontFile(content.content.data(), content.content.size(), widePath,
                                content.name, pageCount);
    }
    catch (const FileError& error)
    {
        file.errors.push_back(error.GetMessageText());
    }
    for (const std::wstring& line : file.errors)
        LogResourceError(line);

    m_glyphCount = file.glyphCount;
    m_glyphs = std::move(file.glyphs);
    m_tail = file.tail;
    m_kerning = std::move(file.kerning);
    m_fixedPitchWidth = file.fixedPitchWidth;
    m_version = file.version;
    m_typeableSpace = file.typeableSpace;
    // The page array is sized even after a failed read, so page indexes below the frame count stay
    // valid.
    m_pages.resize(pageCount);
}

GUIFont::~GUIFont()
{
    // The shader exists only once a page model has been made, and it is released only while the
    // manager still exists.
    if (m_shader != nullptr && ShaderManager::instance != nullptr)
        ShaderManager::instance->ReleaseShader(m_shader);
}

const GUIGlyph* GUIFont::FindGlyph(std::uint16_t code) const
{
    // The binary search needs m_glyphs sorted by code, which the parser's stable sort provides.
    // With repeated codes lower_bound finds the first, which is the earliest in the file.
    const auto found = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), code,
                                        [](const GUIGlyphEntry& entry, std::uint16_t value)
                                        { return entry.first < value; });
    return found != m_glyphs.end() && found->first == code ? &found->second : nullptr;
}

bool GUIFont::IsTypeable(std::uint16_t code) const
{
    // The parser never stores code 32 as a glyph, so the space's typeable flag is kept apart.
    if (code == 32)
        return m_typeableSpace;
    const GUIGlyph* glyph = FindGlyph(code);
    return glyph != nullptr && glyph->typeable;
}

std::int32_t GUIFont::GetAdvance(std::uint16_t code) const
{
    const GUIGlyph* glyph = FindGlyph(code);
    return glyph != nullptr ? glyph->advance : 0;
}

std::int32_t GUIFont::GetKerning(std::uint16_t first, std::uint16_t second) const
{
    // Keys are ordered pairs, so (A, V) and (V, A) are separate entries.
    const auto found = m_kerning.find({first, second});
    return found != m_kerning.end() ? found->second : 0;
}

Model* GUIFont::CreatePageModel(std::uint32_t quadCount, std::uint32_t page)
{
    if (ModelManager::instance == nullptr)
        return nullptr;
    // The font's pictures load with its first text, not with the font: a
    // screen reads only the few fonts it writes with. The shader then holds
    // them for the font's life. The shader manager takes no multi-frame
    // setting: the page count comes from the description alone.
    if (m_shader == nullptr && ShaderManager::instance != nullptr)
        m_shader = ShaderManager::instance->CreateShader(*m_description, ShaderManager::kShared,
                                                         true, false);
    // Unpooled shader: the manager's frame clock must not turn the page.
    Model* model = ModelManager::instance->CreateModel(
        kPageModelFlags, 4 * quadCount, 6 * quadCount, m_description.get(), m_camera, false, true);
    if (model == nullptr)
        return nullptr;
    // Stopping the animation at frame page pins the model to that texture frame. Both the
    // animation's frame and the layer's frame are set.
    if (Shader* shader = model->GetShader();
        shader != nullptr && !shader->GetShaderLayers().empty())
    {
        ShaderLayer& layer = shader->GetShaderLayers().front();
        layer.animation->playing = false;
        layer.animation->speed = 0.0f;
        layer.animation->currentFrame = page;
        layer.currentFrame = page;
    }

    std::vector<std::uint32_t> indices;
    indices.reserve(std::size_t(6) * quadCount);
    for (std::uint32_t quad = 0; quad < quadCount; ++quad)
    {
        const std::uint32_t first = 4 * quad;
        // Each quad is two triangles sharing the edge of vertices 1 and 2; quad 2 gives 8, 9, 10,
        // 10, 9, 11.
        for (std::uint32_t offset : {0u, 1u, 2u, 2u, 1u, 3u})
            indices.push_back(first + offset);
    }
    model->GetIndexBuffer().SetIndices(static_cast<std::uint32_t>(indices.size()), indices.data());

    VertexBuffer& vertices = model->GetVertexBuffer();
    // The whole buffer is locked once, and every vertex gets 0 in its float at byte 8 and the
    // normal (0, 0, 1).
    auto* data = static_cast<std::uint8_t*>(vertices.Lock(0, vertices.GetCount()));
    for (std::uint32_t i = 0; i < vertices.GetCount(); ++i)
    {
        std::uint8_t* vertex = data + std::size_t(i) * vertices.GetStride();
        StoreFloats(vertex + 8, {0.0f});
        StoreFloats(vertex + kNormalOffset, {0.0f, 0.0f, 1.0f});
    }
    vertices.Unlock();
    return model;
}

void GUIFont::WriteGlyphQuad(void* vertices, const GUIGlyph& glyph, Model& model,
                             std::uint32_t quadIndex, const Vector2& position, const Vector2& size,
                             const Color& color)
{
    const VertexBuffer& buffer = model.GetVertexBuffer();
    // Range and vertex type are checked before packing, so a quad that will not be written costs
    // no packing, and the 64-bit product cannot wrap. With 8 vertices, quadIndex 1 fits (4 + 4 =
    // 8) and quadIndex 2 does not.
    if (std::uint64_t{quadIndex} * 4 + 4 > buffer.GetCount() || !buffer.IsColored())
        return;
    WriteGlyphQuad(vertices, glyph, model, quadIndex, position, size, buffer.PackColor(color));
}

void GUIFont::WriteGlyphQuad(void* vertices, const GUIGlyph& glyph, Model& model,
                             std::uint32_t quadIndex, const Vector2& position, const Vector2& size,
                             std::uint32_t packed)
{
    VertexBuffer& buffer = model.GetVertexBuffer();
    const std::uint64_t first = std::uint64_t{quadIndex} * 4;
    // Vertices are addressed with the coloured stride, so buffers without colour are skipped.
    if (first + 4 > buffer.GetCount() || !buffer.IsColored())
        return;
    if (vertices == nullptr)
        vertices = buffer.Lock(0, buffer.GetCount());
    float extent[4];
    GUIQuadWriter::WriteCorners(static_cast<std::uint8_t*>(vertices) +
                                    first * VertexBuffer::kColoredStride,
                                glyph, position, size, packed, extent);
    // Writing the last quad ends the page, so a caller filling a page writes the last quad after
    // the others.
    if (first + 4 == buffer.GetCount())
        GUIQuadWriter::EndPage(model, nullptr);
}

void GUIFont::ResetPages()
{
    // Only the counters and pointers are cleared; the page models are not released here.
    for (GUIFontPage& page : m_pages)
        page = {};
}

const ShaderDescriptor& GUIFont::GetDescription() const
{
    return *m_description;
}

} // namespace ZephraEngine
