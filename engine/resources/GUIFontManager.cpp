/*
 * Keeps two maps: file path to the owning pointer of a GUIFont, and name to a raw pointer into
 * that map, so that several names that load one path share one font. LoadFont registers a name and
 * makes a font only on the first load of a path. ReleaseFont erases the owning file entry once no
 * name refers to the font.
 */
#include "engine/resources/GUIFontManager.h"

#include <algorithm>

namespace ZephraEngine
{

GUIFontManager::GUIFontManager(Camera* camera) : m_camera(camera) {}

GUIFontManager::~GUIFontManager() = default;

GUIFont* GUIFontManager::LoadFont(bool multiFrame, const std::string& name, const std::string& path,
                                  const ShaderDescriptor& description)
{
    if (m_fontsByName.contains(name))
        return nullptr;
    // For a new path, operator[] inserts a null pointer that the check below fills. A later load
    // of the same path gets the existing font, whatever its multiFrame or description.
    std::unique_ptr<GUIFont>& font = m_fontsByFile[path];
    if (font == nullptr)
        font = std::make_unique<GUIFont>(description, multiFrame, m_camera, path);
    m_fontsByName[name] = font.get();
    return font.get();
}

void GUIFontManager::ReleaseFont(const std::string& name)
{
    const auto found = m_fontsByName.find(name);
    if (found == m_fontsByName.end())
        return;
    GUIFont* font = found->second;
    m_fontsByName.erase(found);
    const bool stillNamed = std::any_of(m_fontsByName.begin(), m_fontsByName.end(),
                                        [font](const auto& entry) { return entry.second == font; });
    if (stillNamed)
        return;
    // Erasing the entry destroys the GUIFont, so pointers returned for it earlier no longer point
    // to a font.
    std::erase_if(m_fontsByFile, [font](const auto& entry) { return entry.second.get() == font; });
}

GUIFont* GUIFontManager::FindFont(const std::string& name) const
{
    const auto found = m_fontsByName.find(name);
    return found == m_fontsByName.end() ? nullptr : found->second;
}

} // namespace ZephraEngine
