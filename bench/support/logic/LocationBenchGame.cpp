/*
 * Builds a throwaway install for benchmarking one location: CopySample copies the build's sample
 * data and logos into a fresh temporary folder, AddStage writes a scene and wires it into
 * levels.xml and the navigation graph, and the constructor starts a game over that copy. The
 * constructor finds the location's level and stage, keeps pointers to them, and loads the common
 * resources into one GameLogicData. MakeLocation and LoadLocation then build game logics from the
 * game's services and that shared data. The destructor releases the data, then the game, and
 * deletes the whole copy.
 */
#include "bench/support/logic/LocationBenchGame.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "compat/win32/Unicode.h"
#include "framework/GameIdentity.h"
#include "framework/ProfileManagerBase.h"
#include "game/logic/GameLogic.h"
#include "game/shell/GUIGameUI.h"
#include "game/shell/Game.h"
#include "game/shell/GameData.h"
#include "game/shell/GameLoader.h"
#include "game/shell/GameLogicData.h"
#include "game/shell/LevelManager.h"
#include "game/shell/Profile.h"

namespace BenchSupport
{

// mkdtemp overwrites the trailing XXXXXX in the string's own buffer, so pattern ends up as the
// created folder's path. Returning install/"data" lets the constructor's data.parent_path() lead
// back to the folder it later deletes.
std::filesystem::path LocationBenchGame::CopySample(const std::string& folderName)
{
    // A folder of its own, so runs at once don't copy over each other.
    std::string pattern =
        (std::filesystem::temp_directory_path() / (folderName + "_XXXXXX")).string();
    // A failed mkdtemp leaves errno set, and that value becomes the exception's error_code.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::filesystem::filesystem_error("cannot make a temporary folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    const std::filesystem::path install(pattern);
    const std::filesystem::path sample(QM_SAMPLE_FOLDER);
    for (const char* part : {"data", "logos"})
        std::filesystem::copy(sample / part, install / part,
                              std::filesystem::copy_options::recursive);
    return install / "data";
}

// Callers run this between CopySample and the constructor, so the game reads the edited levels and
// navigation files at start-up.
void LocationBenchGame::AddStage(const std::filesystem::path& data, const std::string& place,
                                 const std::string& sceneText,
                                 const std::vector<std::string>& closeUps)
{
    WriteText(data / "scenes" / place / (place + ".xml"), sceneText);
    std::string subscreens;
    // Each close-up is named after its own folder and file, so "desk" becomes <desk
    // scene_folder="desk" scene_file="desk.xml"/>.
    for (const std::string& name : closeUps)
        subscreens +=
            "<" + name + " scene_folder=\"" + name + "\" scene_file=\"" + name + ".xml\"/>";
    const std::filesystem::path levels = data / "levels" / "levels.xml";
    std::string text = ReadText(levels);
    // The new stage goes immediately before the lighthouse stage. If that text is absent, find
    // returns npos and std::string::insert throws std::out_of_range.
    text.insert(text.find("<stage place=\"lighthouse\""),
                "<stage place=\"" + place + "\" scene_folder=\"" + place + "\" scene_file=\"" +
                    place + ".xml\"><subscreens>" + subscreens + "</subscreens></stage>");
    WriteText(levels, text);
    const std::filesystem::path navigation = data / "hint_system" / "navigation_se.xml";
    std::string graph = ReadText(navigation);
    // rfind places the new node last, just inside the closing tag.
    graph.insert(graph.rfind("</navigation>"), "<" + place + " map_location=\"" + place + "\"/>");
    WriteText(navigation, graph);
}

void LocationBenchGame::WriteText(const std::filesystem::path& path, const std::string& text)
{
    // New scene folders such as scenes/<place> don't exist in the sample, so they are created
    // before writing.
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // any later ReadText.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string LocationBenchGame::ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

LocationBenchGame::LocationBenchGame(const std::filesystem::path& data, const std::wstring& maker,
                                     const std::string& place)
    : m_install(data.parent_path())
{
    // The last argument 0 keeps any SDL_AUDIODRIVER the caller already set.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GameFramework::GameIdentity identity;
    identity.maker = maker;
    identity.title = TheGame::GameLoader::kTitle;
    identity.installFolder = compat::Utf8ToWide(data.parent_path().string());
    m_game = std::make_unique<TheGame::Game>(identity);
    GameFramework::ProfileManagerBase& profiles = *m_game->GetProfileManager();
    profiles.SetCurrent(profiles.AddProfile(L"Bench"));
    m_profile = static_cast<TheGame::Profile*>(profiles.GetCurrent());
    auto& levels = static_cast<TheGame::LevelManager&>(*m_game->GetLevelManager());
    // The returned position indexes both the stage table and the level table. The stored pointers
    // belong to the level manager inside m_game.
    const TheGame::LevelPosition position = levels.FindLevelByPlace(place);
    m_stage = levels.GetStages()[position.level][position.stage].get();
    m_level = levels.GetLevels()[position.level].get();
    // The location's resources, loaded once: what is measured draws on them.
    m_data = std::make_unique<TheGame::GameLogicData>();
    m_data->SetContinueWithinFrame(false);
    m_data->AddResourceFile("data\\scenes\\common\\resources.xml", false);
    // Loading finishes here, before any MakeLocation, because each logic gets m_data as its
    // levelDataKeeper.
    m_data->LoadResources(GameTools::DataKeeper::kAllSteps, 0.0f);
    m_data->FinishLoading(GameTools::DataKeeper::kAllSteps);
}

LocationBenchGame::~LocationBenchGame()
{
    // m_data is released before m_game. The remove_all call uses its error_code form, so a folder
    // that can't be deleted does not throw from the destructor.
    m_data.reset();
    m_game.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_install, ignored);
}

std::unique_ptr<TheGame::GameLogic> LocationBenchGame::MakeLocation()
{
    // The context is rebuilt from the game on each call. The logic draws its scenes in the UI's
    // bottom window, with the upper one as its parent.
    TheGame::GameLogicContext context;
    context.gameUI = m_game->GetGameUI();
    context.levelManager = static_cast<TheGame::LevelManager*>(m_game->GetLevelManager());
    context.soundCatalogue = m_game->GetSoundCatalogue();
    context.musicManager = m_game->GetMusicManager();
    context.profile = m_profile;
    context.cursor = m_game->GetCursor();
    context.dataKeeper = m_game->GetGameData();
    context.levelDataKeeper = m_data.get();
    context.textTool = m_game->GetTextTool();
    context.scenesWindow = context.gameUI->GetGameLogicBottom();
    context.parentWindow = context.gameUI->GetGameLogicUpper();
    return std::make_unique<TheGame::GameLogic>(*m_stage, *m_level, context);
}

std::unique_ptr<TheGame::GameLogic> LocationBenchGame::LoadLocation()
{
    std::unique_ptr<TheGame::GameLogic> logic = MakeLocation();
    // Load is called repeatedly until it reports completion. The loop returns only once Load
    // returns true.
    while (!logic->Load())
    {
    }
    return logic;
}

} // namespace BenchSupport
