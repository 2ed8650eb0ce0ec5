/*
 * Builds the environment the scene player tests run in and the helpers they use. The constructor
 * brings up the offscreen GUI system on an 800 x 600 screen. Only if that works does it create the
 * data keeper and the sprite manager and install the sprite manager as the global instance. The
 * destructor clears that global before freeing the manager. Load writes scene XML to the fixed
 * engine path and constructs a ScenePlayer from it with the keeper. Frame steps the GUI before the
 * sprites. The remaining helpers write pictures, shaders and packs to disk and register them in
 * the keeper.
 */
#include "tests/scenes/SceneTestSystem.h"

#include <algorithm>

#include "engine/core/Error.h"
#include "engine/gui/GUIManager.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/ShaderManager.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/ShaderDescriptionFiles.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"

using namespace ZephraEngine;

namespace TestSupport
{

namespace
{
// The screen size; the height is also used to turn GUI y into a back-buffer row in At.
constexpr std::uint32_t kWidth = 800;
constexpr std::uint32_t kHeight = 600;
} // namespace

SceneTestSystem::SceneTestSystem() : m_gui({.width = kWidth, .height = kHeight})
{
    // On failure the keeper and sprite manager stay null, so callers must check Ok first, as the
    // player fixture does in SetUp.
    if (!m_gui.Ok())
        return;
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    m_sprites = std::make_unique<GameTools::SpriteManager>();
    // Scene code reaches the sprite manager through this global, and the destructor resets it
    // before freeing so the pointer never outlives the object.
    GameTools::SpriteManager::instance = m_sprites.get();
    // Clears messages from startup so tests begin counting at zero.
    Log().Log().ClearFrameMessages();
}

SceneTestSystem::~SceneTestSystem()
{
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
    m_keeper.reset();
}

void SceneTestSystem::Write(const SceneXml& scene, const std::string& enginePath)
{
    std::string relative = enginePath;
    // Engine paths use backslashes; the folder is written with forward slashes, so
    // "data\scenes\scene.xml" becomes "data/scenes/scene.xml".
    std::replace(relative.begin(), relative.end(), '\\', '/');
    m_gui.Gui().Resources().Folder().WriteFile(relative, scene.Text());
}

std::unique_ptr<SceneTools::ScenePlayer>
SceneTestSystem::Load(const SceneXml& scene, SceneTools::SceneVariableManager* variables,
                      SceneTools::SceneEventManager* events, bool inGroup)
{
    Write(scene);
    // The player reads the file just written at kScenePlayerFile, using the keeper for its data.
    return std::make_unique<SceneTools::ScenePlayer>(kScenePlayerFile, *m_keeper, nullptr, nullptr,
                                                     nullptr, variables, events, inGroup);
}

std::wstring SceneTestSystem::AbortMessage(const std::function<void()>& call)
{
    // Only FatalError is caught; any other exception still propagates to the test.
    try
    {
        call();
    }
    catch (const FatalError& error)
    {
        return error.GetMessageText();
    }
    return L"(no abort)";
}

std::wstring SceneTestSystem::LoadFailure(const SceneXml& scene)
{
    // If the scene loads, the returned player is a temporary and is destroyed at once.
    return AbortMessage([&] { Load(scene); });
}

void SceneTestSystem::MakeFlatShader(const std::string& name, std::uint32_t colour)
{
    const ShaderDescriptor description =
        RegisterFlatNet(ShaderManager::instance->GetTextureManager(), name, {colour});
    m_keeper->AddShader(name, ShaderManager::instance->CreateShader(description, 0, true, false));
}

void SceneTestSystem::MakePack(const std::string& name, const std::vector<PackLayerSpec>& layers,
                               std::uint32_t width, std::uint32_t height)
{
    const TempDir& folder = m_gui.Gui().Resources().Folder();
    // For name "ui" this writes packs/ui0.tga, packs/ui.srf and packs/ui.gtp; the shader's one
    // layer is named "ui0", matching the atlas file.
    const Bytes atlas = MakeTga(PatternPicture(width, height));
    folder.WriteFile("packs/" + name + "0.tga", std::string(atlas.begin(), atlas.end()));
    ZesrfDescription description;
    description.alphaBlend = true;
    description.sourceBlend = 4;
    description.destinationBlend = 5;
    description.layers.push_back({});
    description.layers[0].kind = 2;
    description.layers[0].frameCount = 1;
    description.layers[0].name = name + "0";
    const Bytes shader = MakeZesrf(description);
    folder.WriteFile("packs/" + name + ".srf", std::string(shader.begin(), shader.end()));
    folder.WriteFile("packs/" + name + ".gtp", MakeTexturePack(layers));
    // The pack is opened with the engine-style backslash path, while the files above were written
    // with forward slashes.
    m_keeper->AddTexturePack(
        name, std::make_unique<GameTools::TexturePack>("packs\\" + name + ".gtp", false));
}

void SceneTestSystem::Frame(std::uint32_t milliseconds)
{
    m_gui.Frame(milliseconds);
    m_sprites->Update();
}

void SceneTestSystem::Draw()
{
    m_sprites->Render();
    m_gui.Manager().Render();
    m_gui.Gui().Resources().Cameras().Update();
    m_gui.Gui().Draw();
}

std::uint32_t SceneTestSystem::At(float x, float y)
{
    // Coordinates are truncated to whole pixels and y is flipped: GUI y 0 reads row 599, and y 599
    // reads row 0.
    const Pixel pixel = m_gui.Gui().Resources().At(static_cast<std::uint32_t>(x),
                                                   kHeight - 1 - static_cast<std::uint32_t>(y));
    // Packs the channels as 0xRRGGBB; r 255, g 128, b 0 gives 0xFF8000.
    return static_cast<std::uint32_t>(pixel.r << 16 | pixel.g << 8 | pixel.b);
}

std::array<std::size_t, 6> SceneTestSystem::PoolSizes()
{
    return GuiPoolSizes(m_gui.Manager());
}

} // namespace TestSupport
