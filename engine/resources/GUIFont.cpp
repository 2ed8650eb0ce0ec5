#include "engine/resources/GUIFont.h"

#include "engine/resources/ShaderDescriptor.h"

namespace ZephraEngine
{

GUIFont::GUIFont(const ShaderDescriptor& description, bool, Camera* camera, const std::string&)
    : m_camera(camera), m_description(std::make_unique<ShaderDescriptor>(description))
{
    m_pages.resize(1);
}

GUIFont::~GUIFont() = default;

const GUIGlyph* GUIFont::FindGlyph(std::uint16_t) const
{
    return nullptr;
}

std::int32_t GUIFont::GetAdvance(std::uint16_t) const
{
    return 0;
}

std::int32_t GUIFont::GetKerning(std::uint16_t, std::uint16_t) const
{
    return 0;
}

Model* GUIFont::CreatePageModel(std::uint32_t, std::uint32_t)
{
    return nullptr;
}

void GUIFont::WriteGlyphQuad(void*, const GUIGlyph&, Model&, std::uint32_t, const Vector2&,
                             const Vector2&, const Color&)
{
}

void GUIFont::ResetPages()
{
    for (GUIFontPage& page : m_pages)
        page = {};
}

const ShaderDescriptor& GUIFont::GetDescription() const
{
    return *m_description;
}

} // namespace ZephraEngine
