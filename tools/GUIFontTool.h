#pragma once

// Registers the game's fonts with the GUI's font manager: those listed in
// data\fonts\fonts.xml, or without it every folder under data\fonts\ (on
// disk and in packs). Each folder holds font.xml (metrics), font.srf and
// font.fnt. The names are released again when the tool goes.

#include <string>
#include <vector>

namespace ZephraEngine
{
class GUIFontManager;
}

namespace GUITools
{

class GUIFontTool
{
public:
    static constexpr const char* kFontsFile = "data\\fonts\\fonts.xml";

    // Needs the GUI manager.
    GUIFontTool();
    // Releases the names this tool registered.
    virtual ~GUIFontTool();

    GUIFontTool(const GUIFontTool&) = delete;
    GUIFontTool& operator=(const GUIFontTool&) = delete;

    // Loads data\fonts\<folder> under name; errors are logged and leave the
    // font as it is. A name registered already is not loaded again.
    void LoadFontFolder(const std::string& name, const std::string& folder);

    const std::vector<std::string>& GetNames() const { return m_names; }

private:
    void LoadFromList();
    void LoadFromFolders();

    ZephraEngine::GUIFontManager* m_fonts = nullptr;
    std::vector<std::string> m_names;
};

} // namespace GUITools
