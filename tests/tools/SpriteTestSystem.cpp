/*
 * Builds the test fixture for the sprite suites and tears it down. It starts with a fake clock and
 * a timer manager, then, once the offscreen resource system is up, adds the texture info, shader,
 * model, sprite-group, GUI, data-keeper and sprite managers, publishing each through its static
 * instance pointer. The Make helpers write generated TGA pictures (and, for packs, a surface
 * description and a pack file) into the resource folder, then create the shader or pack and
 * register it in the keeper under the given name. Parsed XML roots are kept in the fixture so the
 * returned pointers outlive each call.
 */
#include "tests/tools/SpriteTestSystem.h"

#include <cstring>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/SpriteGroup.h"
#include "engine/resources/SpriteGroupManager.h"
#include "engine/resources/TextureInfoBox.h"
#include "engine/resources/VertexBuffer.h"
#include "tests/gui/GuiControlsSystem.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace TestSupport
{
namespace
{

void WriteBytes(const TempDir& folder, const std::string& relative, const Bytes& bytes)
{
    // Building the string from the byte range copies every byte, zeros included, so binary image
    // data reaches the file intact.
    folder.WriteFile(relative, std::string(bytes.begin(), bytes.end()));
}

} // namespace

SpriteTestSystem::SpriteTestSystem()
    : m_clock(1000000000ull), m_timers(std::make_unique<TimerManager>()),
      m_resources({.width = 800, .height = 600})
{
    // This is set before the resource check, so the timer service is published even when
    // construction stops early; in that case every later manager pointer stays null.
    TimerManager::instance = m_timers.get();
    if (!m_resources.Ok())
        return;
    m_textureInfo = std::make_unique<TextureInfoBox>(L"textures.tsf", MakeTsf({}));
    TextureInfoBox::instance = m_textureInfo.get();
    m_shaders = std::make_unique<ShaderManager>(m_resources.Render());
    ShaderManager::instance = m_shaders.get();
    m_models = std::make_unique<ModelManager>();
    ModelManager::instance = m_models.get();
    m_groups = std::make_unique<SpriteGroupManager>();
    SpriteGroupManager::instance = m_groups.get();
    m_gui = std::make_unique<GUIManager>();
    GUIManager::instance = m_gui.get();
    m_gui->SetVirtualScreen(800.0f, 600.0f);
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_sprites = std::make_unique<GameTools::SpriteManager>();
    GameTools::SpriteManager::instance = m_sprites.get();
    // Messages logged while the managers were created are dropped, so tests see only what their
    // own steps log.
    m_resources.Log().Log().ClearFrameMessages();
}

SpriteTestSystem::~SpriteTestSystem()
{
    // Each instance pointer is cleared before its object is released, so no published service
    // outlives its owner, and the sprite manager and keeper go before the managers they were built
    // on.
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
    m_documents.clear();
    m_keeper.reset();
    GUIManager::instance = nullptr;
    m_gui.reset();
    // The null checks cover a fixture whose construction stopped because the resource system
    // failed.
    if (m_groups != nullptr)
        m_groups->GetPool().DeleteAll();
    SpriteGroupManager::instance = nullptr;
    m_groups.reset();
    if (m_models != nullptr)
        m_models->GetPool().DeleteAll();
    ModelManager::instance = nullptr;
    m_models.reset();
    ShaderManager::instance = nullptr;
    m_shaders.reset();
    TextureInfoBox::instance = nullptr;
    m_textureInfo.reset();
    // Only the pointer is cleared here; the timer manager itself is released with its member after
    // this body.
    TimerManager::instance = nullptr;
}

Shader* SpriteTestSystem::MakeShader(const std::string& name, std::uint32_t width,
                                     std::uint32_t height)
{
    // The picture is written under a forward-slash path with an extension, while the descriptor
    // names it with a backslash and no extension; name "hero" writes tex/hero.tga and refers to
    // tex\hero.
    WriteBytes(m_resources.Folder(), "tex/" + name + ".tga",
               MakeTga(PatternPicture(width, height)));
    ShaderDescriptor description;
    description.AddTexture("tex\\" + name, false, true);
    Shader* shader = m_shaders->CreateShader(description, 0, true, false);
    m_keeper->AddShader(name, shader);
    return shader;
}

Shader* SpriteTestSystem::MakeFramesShader(const std::string& name, std::uint16_t frames,
                                           std::uint32_t width, std::uint32_t height)
{
    // Frames are numbered from zero and each picture gets pattern i + 1, so with frames 3 the
    // files name0..name2 carry patterns 1..3 and differ from one another.
    for (std::uint16_t i = 0; i < frames; ++i)
        WriteBytes(m_resources.Folder(), "tex/" + name + std::to_string(i) + ".tga",
                   MakeTga(PatternPicture(width, height, i + 1)));
    ShaderDescriptor description;
    description.AddFrameTextures("tex\\" + name + "0", frames, 0.0f, false, true);
    Shader* shader = m_shaders->CreateShader(description, 0, true, false);
    m_keeper->AddShader(name, shader);
    return shader;
}

GameTools::TexturePack* SpriteTestSystem::MakePack(const std::string& name,
                                                   const std::vector<PackLayerSpec>& layers,
                                                   std::uint16_t atlases, std::uint32_t width,
                                                   std::uint32_t height)
{
    for (std::uint16_t i = 0; i < atlases; ++i)
        WriteBytes(m_resources.Folder(), "packs/" + name + std::to_string(i) + ".tga",
                   MakeTga(PatternPicture(width, height, i + 1)));
    // The surface has one layer named after the first atlas, with its frame count set to the
    // number of atlases written above.
    ZesrfDescription description;
    description.alphaBlend = true;
    description.sourceBlend = 4;
    description.destinationBlend = 5;
    description.layers.push_back({});
    description.layers[0].kind = 2;
    description.layers[0].frameCount = atlases;
    description.layers[0].name = name + "0";
    WriteBytes(m_resources.Folder(), "packs/" + name + ".srf", MakeZesrf(description));
    m_resources.Folder().WriteFile("packs/" + name + ".gtp", MakeTexturePack(layers));
    auto pack = std::make_unique<GameTools::TexturePack>("packs\\" + name + ".gtp", false);
    GameTools::TexturePack* result = pack.get();
    m_keeper->AddTexturePack(name, std::move(pack));
    return result;
}

GameTools::XMLNode<char>* SpriteTestSystem::Parse(const std::string& xml)
{
    // The file name is taken from the count of documents already kept, so successive calls write
    // doc0.xml, doc1.xml and never overwrite one another.
    const std::string file = "doc" + std::to_string(m_documents.size()) + ".xml";
    m_resources.Folder().WriteFile(file, xml);
    std::unique_ptr<GameTools::XMLNode<char>> root;
    GameTools::XMLParser parser;
    parser.ParseFile(file, root);
    m_documents.push_back(std::move(root));
    return m_documents.back().get();
}

void SpriteTestSystem::Frame(std::uint32_t milliseconds)
{
    m_clock.AdvanceMilliseconds(milliseconds);
    m_timers->Update();
}

std::array<std::size_t, 6> SpriteTestSystem::PoolSizes()
{
    return GuiPoolSizes(*m_gui);
}

std::vector<Vector2> QuadTexCoords(const GUIWindow& control)
{
    std::vector<Vector2> pairs;
    if (control.GetModel() == nullptr)
        return pairs;
    const VertexBuffer& vertices = control.GetModel()->GetVertexBuffer();
    // Texture coordinates sit four bytes further into each vertex when the buffer carries a
    // colour.
    const std::size_t offset = vertices.IsColored() ? 28 : 24;
    // At most four vertices are read, fewer if the buffer holds fewer; a control without a model
    // yields an empty list.
    for (std::uint32_t i = 0; i < 4 && i < vertices.GetCount(); ++i)
    {
        Vector2 pair;
        // memcpy reads the floats from the byte buffer without assuming they are aligned.
        std::memcpy(&pair.x, vertices.GetData() + i * vertices.GetStride() + offset, sizeof(float));
        std::memcpy(&pair.y, vertices.GetData() + i * vertices.GetStride() + offset + 4,
                    sizeof(float));
        pairs.push_back(pair);
    }
    return pairs;
}

} // namespace TestSupport
