/*
 * Registers fonts with the GUI font manager, either for each entry of the fonts list file or, when
 * that file is absent, for each font folder the file manager reports, each font named after its
 * folder. Both paths end in LoadFontFolder, which reads metrics from font.xml, an optional shader
 * descriptor from font.srf and the glyphs from font.fnt, then tunes the loaded font. Every name it
 * registers is kept, so the destructor releases exactly those names.
 */
#include "tools/GUIFontTool.h"

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Error.h"
#include "engine/core/FileManager.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/GUIFont.h"
#include "engine/resources/GUIFontManager.h"
#include "engine/resources/ShaderDescriptor.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using GameTools::XMLNode;
using ZephraEngine::MessageManager;

namespace GUITools
{
namespace
{

const std::string kFontsFolder = "data\\fonts\\";

// Defaults for any metric that font.xml leaves out, or for all of them when its root is empty.
struct FontMetrics
{
    float size = 10.0f;
    float virtualSize = 0.0f;
    float space = 1.0f;
    float shiftRatio = 1.0f;
    float lineSpacing = 1.2f;
};

// A missing attribute leaves value untouched, so the caller's default stands.
void ReadFloat(XMLNode<char>& node, const char* name, float& value)
{
    if (const char* text = node.GetAttribute(name); text != nullptr)
        ZephraEngine::ParseFloats(text, &value, 1);
}

} // namespace

// m_fonts is taken from the GUI manager's font manager, so the GUI manager must exist before this
// tool.
GUIFontTool::GUIFontTool() : m_fonts(&ZephraEngine::GUIManager::instance->GetFontManager())
{
    try
    {
        if (ZephraEngine::FileManager::instance->FileExists(kFontsFile))
            LoadFromList();
        else
            LoadFromFolders();
    }
    catch (const ZephraEngine::FatalError&)
    {
        // Fatal errors are rethrown here, before the general Error handler below can log them and
        // carry on.
        throw;
    }
    catch (const ZephraEngine::Error& error)
    {
        // The fonts loaded so far stay.
        MessageManager::instance->Error(error.GetMessageText());
    }
}

GUIFontTool::~GUIFontTool()
{
    for (const std::string& name : m_names)
        m_fonts->ReleaseFont(name);
}

void GUIFontTool::LoadFromList()
{
    std::unique_ptr<XMLNode<char>> root;
    GameTools::XMLParser().ParseFile(kFontsFile, root);
    // A list that yields no root registers nothing.
    if (root == nullptr)
        return;
    for (const auto* record : root->GetChildren())
    {
        XMLNode<char>& entry = *record->node;
        std::string name;
        std::string folder;
        entry.ReadStringAttribute("name", name);
        entry.ReadStringAttribute("font_folder", folder);
        // Loaded first so that FindFont below can see the font before its colour is set.
        LoadFontFolder(name, folder);
        const char* color = entry.GetAttribute("font_color");
        if (color == nullptr)
            continue;
        if (ZephraEngine::GUIFont* font = m_fonts->FindFont(name); font != nullptr)
        {
            float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            ZephraEngine::ParseFloats(color, rgba, 4);
            font->SetColor({rgba[0], rgba[1], rgba[2], rgba[3]});
        }
    }
}

void GUIFontTool::LoadFromFolders()
{
    for (const std::string& path : ZephraEngine::FileManager::instance->ListFontFolders())
    {
        // The font name is the part after the last backslash, e.g. "data\fonts\Serif" gives
        // "Serif"; a path ending in a backslash gives an empty name and is skipped.
        const std::size_t slash = path.find_last_of('\\');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!name.empty())
            LoadFontFolder(name, name);
    }
}

void GUIFontTool::LoadFontFolder(const std::string& name, const std::string& folder)
{
    // E.g. folder "Serif" gives base "data\fonts\Serif\", to which the three file names are
    // appended.
    const std::string base = kFontsFolder + folder + "\\";
    try
    {
        FontMetrics metrics;
        std::unique_ptr<XMLNode<char>> root;
        try
        {
            GameTools::XMLParser().ParseFile(base + "font.xml", root);
        }
        catch (const ZephraEngine::FileError& error)
        {
            // Without its description the font is not registered.
            MessageManager::instance->Error(error.GetMessageText());
            return;
        }
        // An empty description keeps the defaults.
        if (root != nullptr)
        {
            ReadFloat(*root, "size", metrics.size);
            ReadFloat(*root, "virtual_size", metrics.virtualSize);
            ReadFloat(*root, "space", metrics.space);
            ReadFloat(*root, "shift_ratio", metrics.shiftRatio);
            ReadFloat(*root, "line_spacing", metrics.lineSpacing);
        }

        std::unique_ptr<ZephraEngine::ShaderDescriptor> description;
        const std::string shaderPath = base + "font.srf";
        // font.srf is optional: when it is missing, or its descriptor throws, a
        // default-constructed descriptor is used.
        if (ZephraEngine::FileManager::instance->FileExists(shaderPath))
        {
            try
            {
                description = std::make_unique<ZephraEngine::ShaderDescriptor>(shaderPath);
            }
            catch (const ZephraEngine::Error&)
            {
                // The descriptor has logged why.
            }
        }
        if (description == nullptr)
            description = std::make_unique<ZephraEngine::ShaderDescriptor>();
        const auto& layers = description->GetLayers();
        // A first layer with more than one frame makes the font manager load a multi-frame font;
        // no layers means a single frame.
        const bool multiFrame = !layers.empty() && layers.front().frameCount > 1;

        ZephraEngine::GUIFont* font =
            m_fonts->LoadFont(multiFrame, name, base + "font.fnt", *description);
        // Only names this tool registered are released by it.
        if (font == nullptr)
            return;
        // Recorded before the setters below, so the destructor still releases the name if one of
        // them throws.
        m_names.push_back(name);
        // The virtual scale set last is virtual_size divided by size, e.g. 20 / 10 = 2, and is set
        // only when both exceed 0.0001.
        font->SetSize(metrics.size);
        font->SetSpaceWidth(metrics.space);
        font->SetShiftRatio(metrics.shiftRatio);
        font->SetLineSpacing(metrics.lineSpacing);
        // A size of 0 would make the scale infinite.
        if (metrics.virtualSize > 0.0001f && metrics.size > 0.0001f)
            font->SetVirtualScale(metrics.virtualSize / metrics.size);
    }
    catch (const ZephraEngine::FatalError&)
    {
        // As in the constructor, fatal errors pass through and any other error is only logged.
        throw;
    }
    catch (const ZephraEngine::Error& error)
    {
        MessageManager::instance->Error(error.GetMessageText());
    }
}

} // namespace GUITools
