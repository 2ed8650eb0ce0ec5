#pragma once

// What the GUI suites run on: the resource test system (a real render
// system drawing offscreen) with the shader and model managers, an
// orthographic GUI camera whose view is the back buffer (virtual screen =
// window, y up), and the font and label group managers.

#include <memory>
#include <string>

#include "tests/support/ImageFixtures.h"
#include "tests/support/resources/ResourceTestSystem.h"

namespace ZephraEngine
{
class Camera;
class GUIFont;
class GUIFontManager;
class GUITextLabelGroupManager;
class ModelManager;
class ShaderManager;
class TextureInfoBox;
} // namespace ZephraEngine

namespace TestSupport
{

class GuiTestSystem
{
public:
    explicit GuiTestSystem(const ResourceTestOptions& options = {});
    ~GuiTestSystem();

    GuiTestSystem(const GuiTestSystem&) = delete;
    GuiTestSystem& operator=(const GuiTestSystem&) = delete;

    bool Ok() const { return m_resources.Ok(); }
    ResourceTestSystem& Resources() { return m_resources; }
    ZephraEngine::Camera* GuiCamera() const { return m_camera; }
    ZephraEngine::ModelManager& Models() { return *m_models; }
    ZephraEngine::GUIFontManager& Fonts() { return *m_fonts; }
    ZephraEngine::GUITextLabelGroupManager& Groups() { return *m_groups; }

    // Writes file as fonts/<name>.fnt and loads it under name, one page
    // showing texture (a missing texture draws the placeholder).
    ZephraEngine::GUIFont* LoadFont(const std::string& name, const Bytes& file,
                                    const std::string& texture = "fonts\\none");

    // Updates the models and draws them into a cleared back buffer, then
    // reads it back (Resources().At gives the pixels, rows top first).
    void Draw(std::uint32_t clearColor = 0xFF000000);

private:
    ResourceTestSystem m_resources;
    // Empty: textures are found by probing their extensions.
    std::unique_ptr<ZephraEngine::TextureInfoBox> m_textureInfo;
    std::unique_ptr<ZephraEngine::ShaderManager> m_shaders;
    std::unique_ptr<ZephraEngine::ModelManager> m_models;
    ZephraEngine::Camera* m_camera = nullptr;
    std::unique_ptr<ZephraEngine::GUIFontManager> m_fonts;
    std::unique_ptr<ZephraEngine::GUITextLabelGroupManager> m_groups;
};

} // namespace TestSupport
