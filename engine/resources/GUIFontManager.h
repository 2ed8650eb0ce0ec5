#pragma once

// Fonts by name, shared by file: names loading the same file get one font,
// which lives while a name refers to it.

#include <map>
#include <memory>
#include <string>

#include "engine/resources/GUIFont.h"

namespace ZephraEngine
{

class Camera;
class ShaderDescriptor;

class GUIFontManager
{
public:
    // Fonts are made for camera (the GUI camera).
    explicit GUIFontManager(Camera* camera);
    virtual ~GUIFontManager();

    GUIFontManager(const GUIFontManager&) = delete;
    GUIFontManager& operator=(const GUIFontManager&) = delete;

    // Null when name is registered already; else the font of path (read now,
    // or the one another name loaded) registered under name.
    GUIFont* LoadFont(bool multiFrame, const std::string& name, const std::string& path,
                      const ShaderDescriptor& description);
    // Removes the name and deletes the font with its last name; an unknown
    // name does nothing.
    void ReleaseFont(const std::string& name);
    // The font registered under name, or null.
    GUIFont* FindFont(const std::string& name) const;

    Camera* GetCamera() const { return m_camera; }
    const std::map<std::string, GUIFont*>& GetFontsByName() const { return m_fontsByName; }
    const std::map<std::string, std::unique_ptr<GUIFont>>& GetFontsByFile() const
    {
        return m_fontsByFile;
    }

private:
    Camera* m_camera;
    std::map<std::string, GUIFont*> m_fontsByName;
    std::map<std::string, std::unique_ptr<GUIFont>> m_fontsByFile;
};

} // namespace ZephraEngine
