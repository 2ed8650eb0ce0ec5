/*
 * Runs the real game headless over a temporary copy of the sample. The constructor sets a fake
 * clock, the XDG folders, a 1920 x 1080 desktop and one 1024 x 768 adapter mode, copies the
 * sample's data and logos, and routes effects-factory creation to a recorder. Tests then edit
 * files, call Start, make and load GameLogic objects for places, tick frames and inspect pixels or
 * saved files. The destructor releases location data and the game before it clears the global
 * hooks.
 */
#include "tests/support/logic/GameLogicHarness.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "compat/d3d8/D3D8Control.h"
#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "framework/GameHandlerBase.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/logic/effects/EffectsFactory.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameData.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"
#include "quests/EffectBase.h"
#include "quests/EffectsFactoryBase.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/SaveCrashes.h"
#include "tests/support/game/BackBuffer.h"
#include "tests/support/game/GameStart.h"
#include "tests/support/platform/SdlEvents.h"

namespace TestSupport
{

namespace
{

// Makes no effect; notes each layer it is asked about.
class RecordingEffectsFactory : public VovizUrozez::EffectsFactoryBase
{
public:
    explicit RecordingEffectsFactory(std::shared_ptr<std::vector<std::string>> layers)
        : m_layers(std::move(layers))
    {
    }

    std::unique_ptr<VovizUrozez::EffectBase> Create(SceneTools::SceneLayer& layer) override
    {
        // Only the layer path is recorded. Returning nullptr means no layer gets an effect.
        m_layers->push_back(layer.GetPath());
        return nullptr;
    }

private:
    std::shared_ptr<std::vector<std::string>> m_layers;
};

// A handler that runs a step of the test's inside the game's frame.
class StepHandler : public GameFramework::GameHandlerBase
{
public:
    explicit StepHandler(std::function<void()> step) : m_step(std::move(step)) {}

    // The game calls this once per frame, so the test's step runs inside each Tick.
    void Update() override { m_step(); }
    std::string GetName() const override { return "TestStep"; }

private:
    std::function<void()> m_step;
};

} // namespace

// m_data and m_config build their paths from m_folder, so m_folder has to be constructed before
// them.
GameLogicHarness::GameLogicHarness()
    : m_clock(1000000000ull), m_data("XDG_DATA_HOME", (m_folder.Path() / "data").string()),
      m_config("XDG_CONFIG_HOME", (m_folder.Path() / "config").string()),
      m_install(m_folder.Path() / "install"),
      m_effectLayers(std::make_shared<std::vector<std::string>>()),
      m_effectsMade(std::make_shared<std::vector<EffectsMakerCall>>())
{
    m_desktop.width = 1920;
    m_desktop.height = 1080;
    m_desktop.workArea = RECT{0, 0, 1920, 1040};
    compat::SetDisplayDescription(&m_desktop);
    m_adapter.desktop = {1920, 1080, 60, D3DFMT_X8R8G8B8};
    m_adapter.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    compat::SetD3D8DisplayDescription(&m_adapter);
    UseHeadlessVideo();
    // This settings file in the user data folder turns off fullscreen and widescreen before the
    // game reads its options.
    m_folder.WriteFile("data/Ternwick Games/Quillmora Vostrand Marnith Edition/"
                       "Quillmora Vostrand Marnith Edition.ini",
                       "v_fullscreen 0\nv_widescreen 0\n");
    const std::filesystem::path sample = std::filesystem::path(QM_SAMPLE_FOLDER);
    std::filesystem::create_directories(m_install);
    for (const char* part : {"data", "logos"})
        std::filesystem::copy(sample / part, m_install / part,
                              std::filesystem::copy_options::recursive);
    // Each call records its four arguments in m_effectsMade and returns a recorder writing into
    // m_effectLayers. The lambda holds its own shared pointers to both lists.
    TheGame::GameMainMenu::SetEffectsFactoryMaker(
        [layers = m_effectLayers, made = m_effectsMade](
            GameTools::DataKeeper* dataKeeper, GameTools::DataKeeper& resources,
            const TheGame::HintSkipTimings* timings, SceneTools::SceneVariableManager& variables)
        {
            made->push_back({dataKeeper, &resources, timings, &variables});
            return std::make_unique<RecordingEffectsFactory>(layers);
        });
    compat::InvalidatePathCache();
}

GameLogicHarness::~GameLogicHarness()
{
    // Location data is cleared first, then the game is reset, and only then are the global hooks
    // from the constructor cleared.
    m_locationData.clear();
    m_game.reset();
    TheGame::GameMainMenu::SetEffectsFactoryMaker(nullptr);
    compat::SetD3D8DisplayDescription(nullptr);
    compat::SetDisplayDescription(nullptr);
}

void GameLogicHarness::UseGameEffects()
{
    // Replaces the recorder with the game's real effects factory, so it takes effect for factories
    // made after this call.
    TheGame::GameMainMenu::SetEffectsFactoryMaker(&TheGame::EffectsFactory::Make);
}

void GameLogicHarness::Write(const std::string& relative, const std::string& text) const
{
    const std::filesystem::path path = m_install / relative;
    std::filesystem::create_directories(path.parent_path());
    // Any existing file is truncated, and the path cache is emptied so the game finds the new
    // file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    compat::InvalidatePathCache();
}

void GameLogicHarness::AddStages(const std::vector<std::string>& stages) const
{
    const std::filesystem::path path = m_install / "data" / "levels" / "levels.xml";
    std::string text = ReadWholeFile(path);
    const std::string marker = "<stage place=\"lighthouse\"";
    // The new stages are inserted before the sample's lighthouse stage. If that stage is missing,
    // this throws.
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        throw std::runtime_error("the sample's level list has changed");
    std::string added;
    for (const std::string& stage : stages)
        added += stage + "\n    ";
    text.insert(at, added);
    Write("data/levels/levels.xml", text);

    // The map needs every place in the navigation graph.
    const std::filesystem::path navigation =
        m_install / "data" / "hint_system" / "navigation_se.xml";
    std::string graph = ReadWholeFile(navigation);
    // The first place attribute of each stage becomes a node, so "pier" adds <pier
    // map_location="pier"/>. A stage without a place attribute adds nothing.
    const std::regex place(R"re(place="([A-Za-z_][A-Za-z0-9_]*)")re");
    std::string nodes;
    for (const std::string& stage : stages)
    {
        std::smatch match;
        if (std::regex_search(stage, match, place))
            nodes += "<" + match[1].str() + " map_location=\"" + match[1].str() + "\"/>";
    }
    // The nodes go before the last closing navigation tag. If there is none, rfind gives npos and
    // insert throws std::out_of_range.
    graph.insert(graph.rfind("</navigation>"), nodes);
    Write("data/hint_system/navigation_se.xml", graph);
}

void GameLogicHarness::SkipMenus()
{
    // Writes a marker file and sets the flag that Start reads, so this has to be called before
    // Start.
    Write("data/ui/skip_menus.txt", "skip\n");
    m_skipMenus = true;
}

std::string GameLogicHarness::PlainStage(const std::string& place, const std::string& resourceList)
{
    return "<stage place=\"" + place + "\" scene_folder=\"" + place + "\" scene_file=\"" + place +
           ".xml\"><resources><list file_name=\"" + resourceList + "\"/></resources></stage>";
}

void GameLogicHarness::Start()
{
    m_game = StartGame(m_install);
    GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
    // Adds a profile named "Ann" and makes it current, since Make and Profile need a current
    // profile.
    profiles.SetCurrent(profiles.AddProfile(L"Ann"));
    if (m_skipMenus)
        m_game->GetVariables().SetVar("_engine_destroy_main_menu", "1");
}

void GameLogicHarness::Restart()
{
    m_locationData.clear();
    // The location data is released before the old game goes, then a fresh game starts over the
    // same install folder.
    m_game.reset();
    Start();
}

TheGame::Profile& GameLogicHarness::Profile() const
{
    return static_cast<TheGame::Profile&>(*m_game->GetProfileManager()->GetCurrent());
}

std::unique_ptr<TheGame::GameLogic> GameLogicHarness::Make(const std::string& place)
{
    auto& levels = static_cast<TheGame::LevelManager&>(*m_game->GetLevelManager());
    const TheGame::LevelPosition position = levels.FindLevelByPlace(place);
    // at() throws std::out_of_range if the level manager's lists do not reach the found position.
    GameFramework::StageInfo& stage = *levels.GetStages().at(position.level).at(position.stage);
    GameFramework::LevelInfo& level = *levels.GetLevels().at(position.level);
    m_locationData.push_back(std::make_unique<TheGame::GameLogicData>());
    // Each location keeps its own data keeper in m_locationData. The keeper lives until
    // DropLocationData, Restart or the destructor, not as long as the logic made here.
    m_locationData.back()->SetStepBudget(0.25f);
    m_locationData.back()->SetContinueWithinFrame(true);
    // The stage's own lists, as the loading handler gives them; loaded at
    // once, so the pictures are on the device before the first frame.
    std::vector<std::string> files;
    levels.GetResourceFiles(stage, files);
    for (const std::string& file : files)
        m_locationData.back()->AddResourceFile(file, true);

    TheGame::GameLogicContext context;
    context.gameUI = m_game->GetGameUI();
    context.levelManager = &levels;
    context.soundCatalogue = m_game->GetSoundCatalogue();
    context.musicManager = m_game->GetMusicManager();
    context.profile = &Profile();
    context.cursor = m_game->GetCursor();
    context.dataKeeper = m_game->GetGameData();
    context.levelDataKeeper = m_locationData.back().get();
    context.textTool = m_game->GetTextTool();
    context.scenesWindow = context.gameUI->GetGameLogicBottom();
    context.parentWindow = context.gameUI->GetGameLogicUpper();
    // The context draws every engine service from the running game, plus this location's data
    // keeper and the game UI's two windows.
    return std::make_unique<TheGame::GameLogic>(stage, level, context);
}

int GameLogicHarness::LoadFully(TheGame::GameLogic& logic, int limit)
{
    try
    {
        for (int call = 1; call <= limit; ++call)
        {
            // Returns the call number on which Load first returns true, between 1 and limit. If it
            // never does, or limit is 0 or less, the result is -1.
            if (logic.Load())
                return call;
        }
    }
    catch (const ZephraEngine::Error& error)
    {
        std::fprintf(stderr, "load: %ls\n", error.GetMessageText().c_str());
        throw;
    }
    return -1;
}

void GameLogicHarness::DropLocationData()
{
    m_locationData.clear();
}

void GameLogicHarness::RunFrames(int count, std::uint32_t milliseconds)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before each tick, so every frame sees a time that is milliseconds later.
        m_clock.AdvanceMilliseconds(milliseconds);
        m_game->Tick();
    }
}

void GameLogicHarness::RunEachFrame(std::function<void()> step)
{
    // The game deletes its handlers.
    m_game->GetHandlers().push_back(new StepHandler(std::move(step)));
}

std::uint32_t GameLogicHarness::PixelAt(int x, int y) const
{
    // The buffer is read without redrawing, so the pixel is from the last frame the game drew.
    return ReadBackBuffer(false).RgbAt(x, y);
}

std::filesystem::path GameLogicHarness::UserFolder() const
{
    return m_folder.Path() / "data";
}

std::filesystem::path GameLogicHarness::GameplayFolder() const
{
    return compat::NativePath(Profile().GetGameplayFolder());
}

std::map<std::string, std::string> GameLogicHarness::Snapshot() const
{
    std::map<std::string, std::string> files = SnapshotOf(UserFolder());
    // The log grows on its own.
    std::erase_if(files, [](const auto& file) { return file.first.ends_with(".html"); });
    return files;
}

} // namespace TestSupport
