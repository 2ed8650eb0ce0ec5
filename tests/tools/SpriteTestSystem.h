#pragma once

// What the sprite suites run on: the offscreen resource system with shader,
// model, timer (on a fake clock) and GUI managers, a data keeper and the
// sprite manager, each published as its service. Pictures are written under
// the base folder as the tests need them.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "tests/support/FakeClock.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TexturePackWriter.h"
#include "tests/support/resources/ResourceTestSystem.h"

namespace ZephraEngine
{
class GUIManager;
class GUIWindow;
class ModelManager;
class Shader;
class ShaderManager;
class SpriteGroupManager;
class TextureInfoBox;
class TimerManager;
} // namespace ZephraEngine

namespace GameTools
{
class DataKeeper;
class SpriteManager;
class TexturePack;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace TestSupport
{

class SpriteTestSystem
{
public:
    SpriteTestSystem();
    ~SpriteTestSystem();

    SpriteTestSystem(const SpriteTestSystem&) = delete;
    SpriteTestSystem& operator=(const SpriteTestSystem&) = delete;

    bool Ok() const { return m_resources.Ok(); }
    ResourceTestSystem& Resources() { return m_resources; }
    FakeClock& Clock() { return m_clock; }
    ZephraEngine::GUIManager& Gui() { return *m_gui; }
    GameTools::DataKeeper& Keeper() { return *m_keeper; }
    GameTools::SpriteManager& Sprites() { return *m_sprites; }

    // A shader of one texture "<name>.tga" (width x height) in folder tex.
    ZephraEngine::Shader* MakeShader(const std::string& name, std::uint32_t width,
                                     std::uint32_t height);
    // A shader of numbered frame textures tex\<name>0.tga... each width x
    // height.
    ZephraEngine::Shader* MakeFramesShader(const std::string& name, std::uint16_t frames,
                                           std::uint32_t width, std::uint32_t height);
    // packs\<name>.gtp (version 103) with a ".srf" of numbered atlases, each
    // width x height; registered in the keeper under name.
    GameTools::TexturePack* MakePack(const std::string& name,
                                     const std::vector<PackLayerSpec>& layers,
                                     std::uint16_t atlases, std::uint32_t width,
                                     std::uint32_t height);
    // The same with the atlases given.
    GameTools::TexturePack* MakePack(const std::string& name,
                                     const std::vector<PackLayerSpec>& layers,
                                     const std::vector<Picture>& atlases);
    // Parsed from text; owned by the system.
    GameTools::XMLNode<char>* Parse(const std::string& xml);

    // The clock moves on and the timers step.
    void Frame(std::uint32_t milliseconds);
    // Pool sizes: windows, buttons, check boxes, sliders, labels, edit boxes.
    std::array<std::size_t, 6> PoolSizes();
    // The GUI places its controls and the models are drawn into a cleared
    // back buffer, read back (Resources().At, rows top first).
    void Draw();

private:
    FakeClock m_clock;
    std::unique_ptr<ZephraEngine::TimerManager> m_timers;
    ResourceTestSystem m_resources;
    std::unique_ptr<ZephraEngine::TextureInfoBox> m_textureInfo;
    std::unique_ptr<ZephraEngine::ShaderManager> m_shaders;
    std::unique_ptr<ZephraEngine::ModelManager> m_models;
    std::unique_ptr<ZephraEngine::SpriteGroupManager> m_groups;
    std::unique_ptr<ZephraEngine::GUIManager> m_gui;
    std::unique_ptr<GameTools::DataKeeper> m_keeper;
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::vector<std::unique_ptr<GameTools::XMLNode<char>>> m_documents;
};

// The (u, v) pairs of a control's quad, read from the vertex buffer's
// system-memory copy.
std::vector<ZephraEngine::Vector2> QuadTexCoords(const ZephraEngine::GUIWindow& control);

} // namespace TestSupport
