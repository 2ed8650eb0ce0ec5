/*
 * Builds the saved-game fixture and carries one integer, the generation, through every saved value
 * of a profile's two gameplays. The constructor writes quest and navigation files for "se" and
 * "mn", loads the "room" scene and parses the puzzle minigame node. SetGeneration stamps the
 * generation everywhere, SaveGeneration writes it inside one save batch, and Generations reads
 * each file back from a newly loaded profile. Both profile factories use the same ann.upf, so
 * whatever one object saved is what the next LoadProfile reads.
 */
#include "tests/quests/SavedGameSystem.h"

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/SaveBatch.h"
#include "engine/gui/GUIManager.h"
#include "quests/Achievement.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "quests/HintSystem.h"
#include "quests/QuestGraph.h"
#include "quests/QuestItem.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneState.h"
#include "tests/support/QuestFiles.h"
#include "tests/support/quests/TestCardPairsGame.h"
#include "tests/support/quests/TestCardPairsState.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;
using ZephraEngine::FileBinary;
using ZephraEngine::FileError;

namespace SavedGame
{
namespace
{

// Emits one dialog quest element per index, q0 up to q{quests-1}, which are the names
// SetQuestFlags and QuestFlags look up.
std::string Gameplay(std::size_t quests)
{
    std::string body = "<s>";
    for (std::size_t i = 0; i < quests; ++i)
        body += "<q" + std::to_string(i) + " type=\"dialog\" dialog=\"d\"/>";
    return TestSupport::QuestFile("q0", body + "</s>");
}

// The low kQuests bits of g as solved flags.
void SetQuestFlags(HintSystem& hints, int generation)
{
    // Example: generation 5 (binary 101) marks q0 and q2 solved and the other fourteen unsolved;
    // bits from 16 up are dropped.
    for (std::size_t i = 0; i < kQuests; ++i)
        hints.GetQuestGraph()
            .GetQuest("q" + std::to_string(i))
            ->SetSolved(((generation >> i) & 1) != 0);
}

int QuestFlags(HintSystem& hints)
{
    // Inverse of SetQuestFlags, so only generations 0 to 65535 read back unchanged; each of
    // q0..q15 must exist in the graph, since GetQuest's result is dereferenced.
    int generation = 0;
    for (std::size_t i = 0; i < kQuests; ++i)
        generation |=
            hints.GetQuestGraph().GetQuest("q" + std::to_string(i))->IsSolved() ? 1 << i : 0;
    return generation;
}

} // namespace

SavedGameSystem::SavedGameSystem()
{
    // When the scene system did not start, nothing is written and m_scene stays null, so Ok must
    // be checked before any other call.
    if (!m_scenes.Ok())
        return;
    const TestSupport::TempDir& folder = m_scenes.Gui().Gui().Resources().Folder();
    // Both gameplays get the same quest file, so each hint system holds q0..q15.
    for (const char* name : {"se", "mn"})
    {
        folder.WriteFile(std::string("data/hint_system/quest_") + name + ".xml", Gameplay(kQuests));
        folder.WriteFile(std::string("data/hint_system/navigation_") + name + ".xml",
                         TestSupport::NavigationFile("<s/>"));
    }
    TestSupport::SceneXml scene("room");
    scene.Layer("wall").Layer("wall/door").Layer("lamp");
    // This one scene player carries every SaveScene and LoadScene call in the fixture, and
    // Generations reuses it for reading.
    m_scene = m_scenes.Load(scene);
    folder.WriteFile("data/levels/puzzle.xml", "<puzzle type=\"pieces\"/>");
    // m_miniGameNode must outlive every minigame, since MakeMiniGame hands out its raw pointer.
    GameTools::XMLParser().ParseFile("data\\levels\\puzzle.xml", m_miniGameNode);
    m_layerWindow = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
    m_scenes.Log().Log().ClearFrameMessages();
}

SavedGameSystem::~SavedGameSystem() = default;

std::wstring SavedGameSystem::SaveFolder()
{
    return m_scenes.Gui().Gui().Resources().Folder().EnginePath();
}

std::string SavedGameSystem::ProfilesPath()
{
    return (m_scenes.Gui().Gui().Resources().Folder().Path() / "profiles").string();
}

std::unique_ptr<ProfileHOG> SavedGameSystem::NewProfile()
{
    auto profile = std::make_unique<ProfileHOG>(SaveFolder(), 0, L"ann.upf");
    profile->Reset(GameFramework::ProfileBase::kModeCreate);
    // As the game's profile registers its achievements at each reset.
    profile->GetAchievements().AddAchievement("saves", 1 << 30);
    return profile;
}

std::unique_ptr<ProfileHOG> SavedGameSystem::LoadProfile()
{
    // Built through NewProfile so the "saves" achievement is registered before Load reads the
    // file.
    std::unique_ptr<ProfileHOG> profile = NewProfile();
    profile->Load();
    return profile;
}

std::unique_ptr<TestSupport::TestMiniGame> SavedGameSystem::MakeMiniGame()
{
    MiniGameContext context;
    // The context only points at fixture members, so a minigame must not outlive this system.
    context.variables = &m_miniGameVariables;
    context.node = m_miniGameNode.get();
    context.layerWindow = m_layerWindow;
    return std::make_unique<TestSupport::TestMiniGame>(context);
}

void SavedGameSystem::SetGeneration(ProfileHOG& profile, int generation)
{
    for (GameplayProgress* gameplay : {&profile.GetMainGameplay(), &profile.GetBonusGameplay()})
    {
        // Each value lands in a different file, matching the keys Generations reads: levelIndex in
        // the profile's block, g in _variables.ffs, scrollPosition in _inventory.ffs, groupOrder
        // in room.sif and the quest flags in the hint state; generation 7 gives groupOrder {"g7"}.
        gameplay->levelIndex = generation;
        gameplay->GetVariables().SetVar("g", std::to_string(generation));
        gameplay->GetInventoryState().scrollPosition = generation;
        gameplay->GetSceneInfo(kScene).groupOrder = {"g" + std::to_string(generation)};
        SetQuestFlags(*gameplay->GetHintSystem(), generation);
    }
    // Achievement 0's current value carries the generation, with the same maximum that NewProfile
    // registered.
    profile.GetAchievements().GetAchievements()[0]->Restore(false, generation, 1 << 30, {});
    m_scene->SetVar("g", std::to_string(generation));
}

bool SavedGameSystem::SaveGeneration(ProfileHOG& profile, int generation)
{
    SetGeneration(profile, generation);
    std::unique_ptr<ZephraEngine::SaveBatch> batch = profile.OpenSaveBatch();
    bool saved = true;
    for (std::int32_t index : {ProfileHOG::kMainGameplay, ProfileHOG::kBonusGameplay})
    {
        profile.SetCurrentGameplayIndex(index);
        GameplayProgress& gameplay = profile.GetCurrentGameplay();
        // Written as call && saved so every remaining write still runs after one fails; saved &&
        // call would skip them.
        saved = profile.SaveScene(*m_scene, kScene) && saved;
        saved = gameplay.WriteSceneInfo(gameplay.GetSceneInfo(kScene)) && saved;
        TestSupport::TestCardPairsGame cards;
        TestSupport::TestCardPairsState cardState;
        cardState.pairsFound = generation;
        cards.SetState(cardState);
        saved = gameplay.SaveHoAlternativeState(cards, kScene) && saved;
        std::unique_ptr<TestSupport::TestMiniGame> game = MakeMiniGame();
        game->SetMoves(generation);
        // Moves carry the generation into the puzzle state.
        gameplay.SaveMiniGameState(*game);
    }
    profile.SetCurrentGameplayIndex(ProfileHOG::kMainGameplay);
    saved = profile.Save() && saved;
    // The commit runs even when a write has already failed, and its result is combined with the
    // earlier ones.
    return profile.CommitSaveBatch(std::move(batch)) && saved;
}

std::map<std::string, int> SavedGameSystem::Generations()
{
    std::unique_ptr<ProfileHOG> profile;
    try
    {
        profile = LoadProfile();
    }
    catch (const ZephraEngine::Error&)
    {
        // A load that throws yields an empty map, which callers read as a profile that does not
        // load.
        return {};
    }
    std::map<std::string, int> found;
    found["achievements"] = profile->GetAchievements().GetAchievements().empty()
                                ? -1
                                : profile->GetAchievements().GetAchievements()[0]->GetCurrent();
    for (std::int32_t index : {ProfileHOG::kMainGameplay, ProfileHOG::kBonusGameplay})
    {
        profile->SetCurrentGameplayIndex(index);
        GameplayProgress& gameplay = profile->GetCurrentGameplay();
        const std::string name = index == ProfileHOG::kMainGameplay ? "se/" : "mn/";
        found[name + "block"] = gameplay.levelIndex;
        const std::string variable = gameplay.GetVariables().GetVar("g");
        // An unset g reads as -1; std::stoi throws if g holds text that is not a number.
        found[name + "_variables.ffs"] = variable.empty() ? -1 : std::stoi(variable);
        found[name + "_inventory.ffs"] = gameplay.GetInventoryState().scrollPosition;
        found[name + "_hint_system_state.ffs"] = QuestFlags(*gameplay.GetHintSystem());
        const SceneProgress* record = gameplay.FindSceneInfo(kScene);
        // The single group name has the form SetGeneration wrote, so "g7".substr(1) gives 7; a
        // missing record or any other count gives -1.
        found[name + "room.sif"] = record == nullptr || record->groupOrder.size() != 1
                                       ? -1
                                       : std::stoi(record->groupOrder[0].substr(1));
        TestSupport::TestCardPairsGame cards;
        found[name + "room.hst"] =
            gameplay.LoadHoAlternativeState(cards, kScene) ? cards.GetPairsFound() : -1;
        std::unique_ptr<TestSupport::TestMiniGame> game = MakeMiniGame();
        // -1 comes first because LoadMiniGameState leaves the moves alone when no state is kept,
        // so an absent state reads as -1.
        game->SetMoves(-1);
        gameplay.LoadMiniGameState(*game);
        found[name + "puzzle"] = game->GetMoves();

        // Clears g on the shared player so a scene file that does not load reads as -1 rather than
        // the value SetGeneration left there.
        m_scene->SetVar("g", "");
        profile->LoadScene(*m_scene, kScene);
        const std::string scene = m_scene->GetVariables().GetVar("g");
        found[name + "room.scf"] = scene.empty() ? -1 : std::stoi(scene);
    }
    return found;
}

} // namespace SavedGame
