/*
 * Builds a minimal workshop location around the circles puzzle. It writes a scene, its script and
 * a levels list beside the copied kit, then registers flat-colour shaders and the item pack. It
 * creates a profile whose gameplay variables the scenes and the minigame manager share, plays the
 * scene, and registers the minigame on the scene's sub_table layer. Update steps the sprites, the
 * scene and the manager each frame, and completes the minigame on S. The destructor frees the
 * manager before the scenes and keeper it refers to, then releases the textures the flat shaders
 * made.
 */
#include "demo/DemoCircles.h"

#include "compat/win32/FileSystem.h"
#include "demo/DemoContent.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/platform/Controls.h"
#include "engine/resources/ShaderManager.h"
#include "engine/resources/TextureManager.h"
#include "framework/ProfileBase.h"
#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/MiniGamesFactory.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "quests/MiniGamesManager.h"
#include "quests/ProfileHOG.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/ScenePlayersGroup.h"
#include "scenes/SceneVariableManager.h"
#include "tools/DataKeeper.h"
#include "tools/SpriteManager.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;
using TheGame::CirclesMiniGame::Gameplay;

namespace QuillmoraDemo
{

namespace
{

// Matches the file the constructor writes under folder\data.
constexpr const char* kSceneFile = "data\\scenes\\workshop\\workshop.xml";
// Must name a layer in kScene: the constructor dereferences the layer it finds without a check.
constexpr const char* kHostLayer = "sub_table";

// The board (800 x 600 in the kit's units) in the middle of the screen.
constexpr const char* kScene = R"(<workshop>
  <layers offset="112 84">
    <sub_table shader="demo_table" size="800 600" color="1 1 1 1" enabled="0"
               mini_game_name="workshop_sub_table_minigame"/>
  </layers>
  <maps/>
  <scripts><main file_name="workshop.lua"/></scripts>
</workshop>
)";

// Named after the minigame in kScene's mini_game_name, pairing it with that minigame's completion.
constexpr const char* kScript = R"(function ON_MINI_GAME_COMPLETE_workshop_sub_table_minigame(p)
  Write('Circles: complete')
end
)";

// The element name and type repeat kName. The config file is not written here, so it has to come
// from the copied kit.
constexpr const char* kLevels = R"(<workshop><mini_games>
  <workshop_sub_table_minigame type="workshop_sub_table_minigame"
                               config_file_name="data\mini_games\circles.xml"/>
</mini_games></workshop>
)";

} // namespace

DemoCircles::DemoCircles(const std::wstring& folder, ShaderManager& shaders) : m_shaders(shaders)
{
    const std::wstring data = folder + L"\\data";
    // Made first so the kit copy and the written files have a folder to land in.
    CreateFolderChain(data);
    CopyFolderTo(NarrowToWide(QM_DEMO_CIRCLES_FOLDER), data);
    // Written after the kit copy, so the scene, script and levels list are the ones given above.
    WriteDemoText(data + L"\\scenes\\workshop\\workshop.xml", kScene);
    WriteDemoText(data + L"\\scenes\\workshop\\workshop.lua", kScript);
    WriteDemoText(data + L"\\levels\\levels.xml", kLevels);

    m_sprites = std::make_unique<GameTools::SpriteManager>();
    GameTools::SpriteManager::instance = m_sprites.get();
    m_keeper = std::make_unique<GameTools::DataKeeper>();
    // Every texture the flat shaders return is kept in m_textures so the destructor can release
    // it.
    m_textures =
        AddFlatShaders(m_shaders, *m_keeper, {{"demo_table", {0.2f, 0.16f, 0.12f, 1.0f}}}, false);
    for (Texture2D* texture : AddFlatShaders(
             m_shaders, *m_keeper, {{Gameplay::kGlowShader, {1.0f, 0.95f, 0.7f, 0.6f}}}, true))
        m_textures.push_back(texture);
    m_keeper->AddTexturePack(Gameplay::kTexturePack, std::make_unique<GameTools::TexturePack>(
                                                         "data\\packs\\circles_items.gtp", false));

    // ProfileHOG keeps its files in a folder it does not make.
    compat::MakeFolder(folder + L"\\profiles");
    // Needs the profiles folder made just above. Reset in create mode starts fresh gameplay, whose
    // variables the scenes and the minigame manager share.
    m_profile = std::make_unique<VovizUrozez::ProfileHOG>(
        folder + L"\\profiles", GameFramework::ProfileBase::kModeCreate, L"circles");
    m_profile->Reset(GameFramework::ProfileBase::kModeCreate);
    SceneTools::SceneVariableManager& variables = m_profile->GetCurrentGameplay().GetVariables();
    m_events = std::make_unique<SceneTools::SceneEventManager>();
    // Holds the variables and the event manager by reference. Both are declared before m_scenes,
    // so they are destroyed after it.
    m_scenes = std::make_unique<SceneTools::ScenePlayersGroup>(*m_keeper, nullptr, nullptr,
                                                               variables, *m_events);
    // The scene player is owned by the group, so m_location is valid only while m_scenes lives.
    m_location = &m_scenes->AddScene(kSceneFile, nullptr, "workshop");
    m_location->Play();
    GameTools::XMLParser().ParseFile("data\\levels\\levels.xml", m_levels);
    m_factory = std::make_unique<TheGame::MiniGamesFactory>();
    m_miniGames = std::make_unique<VovizUrozez::MiniGamesManager>(*m_keeper, *m_keeper, *m_levels,
                                                                  *m_factory, variables, *m_scenes,
                                                                  nullptr, nullptr, *m_profile);
    SceneTools::SceneLayer& host = *m_location->GetLayer(kHostLayer);
    // The host layer is given in both places the registration asks for a layer.
    m_miniGames->RegisterMiniGame(host, host, *m_location, kName);
    // The scene's part: the puzzle is active and the player brought the chip.
    variables.SetVar(Gameplay::kActivateVariable, "1");
    variables.SetVar(Gameplay::kUseChipVariable, "1");
    host.GetControl()->SetEnabled(true);
    MessageManager::instance->Write(L"Circles: click a ring's centre to turn it, S skips");
}

DemoCircles::~DemoCircles()
{
    // Reset in reverse of their dependencies: the manager refers to the scenes and the keeper, and
    // the scenes refer to the keeper.
    m_miniGames.reset();
    m_scenes.reset();
    m_keeper.reset();
    GameTools::SpriteManager::instance = nullptr;
    m_sprites.reset();
    // Released last, through the shader manager's texture manager, once nothing left holds them.
    for (Texture2D* texture : m_textures)
        m_shaders.GetTextureManager().ReleaseTexture(texture);
}

void DemoCircles::Update(bool keys)
{
    m_sprites->Update();
    m_scenes->Update();
    // Skips only while a minigame is open and not yet completed, so holding S cannot complete it
    // twice.
    if (VovizUrozez::MiniGameBase* game = m_miniGames->GetMiniGame();
        game != nullptr && keys && Controls::instance->IsKeyPressedOnce("S") &&
        !game->IsCompleted())
    {
        MessageManager::instance->Write(L"Circles: skipped");
        game->Complete(true);
    }
    // Runs after the skip check, so a skip made this frame reaches the manager in the same frame.
    m_miniGames->Update(false, false, false);
    // Rendered after every update of the frame.
    m_sprites->Render();
}

} // namespace QuillmoraDemo
