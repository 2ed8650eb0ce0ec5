#include "engine/resources/GUIFontManager.h"

namespace ZephraEngine
{

GUIFontManager::GUIFontManager(Camera* camera) : m_camera(camera) {}

GUIFontManager::~GUIFontManager() = default;

GUIFont* GUIFontManager::LoadFont(bool, const std::string&, const std::string&,
                                  const ShaderDescriptor&)
{
    return nullptr;
}

void GUIFontManager::ReleaseFont(const std::string&) {}

GUIFont* GUIFontManager::FindFont(const std::string& name) const
{
    const auto found = m_fontsByName.find(name);
    return found == m_fontsByName.end() ? nullptr : found->second;
}

} // namespace ZephraEngine
