// A full saved game (200 scene records, 40 minigame states, 2,000
// variables, 100 inventory entries, 50 achievements) saved as one batch
// against the same files each through the replace path, and loaded against
// plain reads of the same bytes. Saves wait on the disk, so both pairs are
// timed by the wall clock; the ratios are printed by main.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/Unicode.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/FileManager.h"
#include "engine/core/SaveBatch.h"
#include "engine/gui/GUIManager.h"
#include "fuzz/HeadlessGui.h"
#include "quests/AchievementManager.h"
#include "quests/GameplayProgress.h"
#include "quests/MiniGameBase.h"
#include "quests/ProfileHOG.h"
#include "quests/SideFile.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/QuestFiles.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace VovizUrozez;

namespace
{

// The saved game's sizes; the load benchmark checks the scene and minigame counts after each load.
constexpr int kScenes = 200;
constexpr int kMiniGames = 40;
constexpr int kVariables = 2000;
constexpr int kInventory = 100;
constexpr int kAchievements = 50;

// Creates the parent folders first, then writes the text in binary mode so its bytes reach the
// file unchanged.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A profile holding the full saved game, its services and its folder.
class SavedGameTree
{
public:
    // Lays out the game data in a fresh temporary folder, publishes a file manager rooted there,
    // then builds and fills the profile. The file manager must be published before the
    // mini_games.xml parse, which goes by a relative path. The window must exist before Fill,
    // whose minigames take it.
    SavedGameTree()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qm-bench-saved-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, returning the
        // same buffer.
        m_root = mkdtemp(pattern.data());
        std::string quests = "<s>";
        // Sixteen dialog quests, q0 to q15, for each quest file.
        for (int i = 0; i < 16; ++i)
            quests += "<q" + std::to_string(i) + " type=\"dialog\" dialog=\"d\"/>";
        std::string games = "<mini_games>";
        for (int i = 0; i < kMiniGames; ++i)
            games += "<m" + std::to_string(i) + " type=\"t\"/>";
        // Quest and navigation files are written once for se and once for mn.
        for (const char* name : {"se", "mn"})
        {
            WriteText(m_root / "data" / "hint_system" / (std::string("quest_") + name + ".xml"),
                      TestSupport::QuestFile("q0", quests + "</s>"));
            WriteText(m_root / "data" / "hint_system" /
                          (std::string("navigation_") + name + ".xml"),
                      TestSupport::NavigationFile("<s/>"));
        }
        WriteText(m_root / "data" / "mini_games.xml", games + "</mini_games>");
        m_files =
            std::make_unique<ZephraEngine::FileManager>(compat::Utf8ToWide(m_root.string()), false);
        ZephraEngine::FileManager::instance = m_files.get();
        GameTools::XMLParser().ParseFile("data\\mini_games.xml", m_miniGames);
        m_window = ZephraEngine::GUIManager::instance->CreateEmptyGUIWindow(nullptr);
        m_profile = NewProfile();
        Fill(*m_profile);
    }
    ~SavedGameTree()
    {
        // The profile goes first. The published file manager pointer is then cleared before the
        // folder, saved files included, is removed, and m_files itself is freed after this body.
        m_profile.reset();
        ZephraEngine::FileManager::instance = nullptr;
        std::filesystem::remove_all(m_root);
    }

    // Each call gives a profile in create mode on the same folder and file name, so the load
    // benchmark's fresh profiles find what the first one saved.
    std::unique_ptr<ProfileHOG> NewProfile() const
    {
        auto profile =
            std::make_unique<ProfileHOG>(compat::Utf8ToWide(m_root.string()), 0, L"ann.upf");
        profile->Reset(GameFramework::ProfileBase::kModeCreate);
        return profile;
    }

    // index picks child m<index> of mini_games.xml, which holds m0 to m39; all minigames share one
    // variable manager and the window.
    std::unique_ptr<MiniGameBase> MiniGame(int index)
    {
        MiniGameContext context;
        context.variables = &m_miniGameVariables;
        // Appended, not "m" + text: GCC 12 at -O3 warns wrongly on that.
        std::string name = "m";
        name += std::to_string(index);
        context.node = m_miniGames->GetChild(name.c_str());
        context.layerWindow = m_window;
        return std::make_unique<MiniGameBase>(context);
    }

    // Each scene record gets 4 group names and 12 found flags, with items 0, 3, 6 and 9 set.
    // variable_i holds i times 7, so variable_3 is 21. Inventory entry i gets both zones and the
    // value i mod 4.
    void Fill(ProfileHOG& profile)
    {
        GameplayProgress& main = profile.GetMainGameplay();
        for (int i = 0; i < kScenes; ++i)
        {
            SceneProgress& record = main.GetSceneInfo("scene_" + std::to_string(i));
            for (int group = 0; group < 4; ++group)
                record.groupOrder.push_back("group_" + std::to_string(group));
            for (int item = 0; item < 12; ++item)
                record.foundFlags.emplace_back("item_" + std::to_string(item), item % 3 == 0);
        }
        // Each minigame's state is saved from a temporary one built for that index.
        for (int i = 0; i < kMiniGames; ++i)
            main.SaveMiniGameState(*MiniGame(i));
        for (int i = 0; i < kVariables; ++i)
            main.GetVariables().SetVar("variable_" + std::to_string(i), std::to_string(i * 7));
        for (int i = 0; i < kInventory; ++i)
            main.GetInventoryState().entries.push_back(
                {"item_" + std::to_string(i), {"zone_a", "zone_b"}, i % 4});
        // Achievements are registered before any progress is set on them.
        RegisterAchievements(profile);
        for (int i = 0; i < kAchievements; ++i)
            profile.GetAchievements().SetProgress("achievement_" + std::to_string(i), "key");
    }

    // Static, so a fresh profile in the load benchmark gets the same 50 achievements, each
    // registered with 5, before it loads.
    static void RegisterAchievements(ProfileHOG& profile)
    {
        for (int i = 0; i < kAchievements; ++i)
            profile.GetAchievements().AddAchievement("achievement_" + std::to_string(i), 5);
    }

    // One WriteSceneInfo per scene record, 200 in all; both save benchmarks call it before the
    // profile is written.
    void WriteSceneInfos(ProfileHOG& profile)
    {
        GameplayProgress& main = profile.GetMainGameplay();
        for (const auto& record : main.GetSceneInfos())
            main.WriteSceneInfo(*record);
    }

    // What ProfileBase::Save writes, without its batch.
    void WriteProfileFile(ProfileHOG& profile)
    {
        ZephraEngine::FileFormatHeader header("QJ5PF", GameFramework::ProfileBase::kVersion, true);
        // The header opens the profile's own file, the profile writes its data, and Finish
        // completes the header.
        std::unique_ptr<ZephraEngine::FileBinary> stream =
            header.Open(profile.GetFilePath(profile.GetFileName()), true);
        profile.WriteData(*stream);
        header.Finish(stream.get());
    }

    // Every regular file under profiles, at any depth, for the plain-read benchmark to read after
    // a save.
    std::vector<std::filesystem::path> Files() const
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root / "profiles"))
        {
            if (entry.is_regular_file())
                files.push_back(entry.path());
        }
        return files;
    }

    ProfileHOG& Profile() { return *m_profile; }

private:
    // Declared first: built before the constructor body asks GUIManager::instance for a window,
    // and destroyed after every other member.
    TestSupport::HeadlessGui m_gui;
    std::filesystem::path m_root;
    std::unique_ptr<ZephraEngine::FileManager> m_files;
    std::unique_ptr<GameTools::XMLNode<char>> m_miniGames;
    SceneTools::SceneVariableManager m_miniGameVariables;
    ZephraEngine::GUIWindow* m_window = nullptr;
    std::unique_ptr<ProfileHOG> m_profile;
};

void BM_SavedGameAsOneBatch(benchmark::State& state)
{
    SavedGameTree tree;
    ProfileHOG& profile = tree.Profile();
    for (auto _ : state)
    {
        // The batch is opened before the scene records and profile are written, and committed
        // after. && skips the commit when Save fails.
        std::unique_ptr<ZephraEngine::SaveBatch> batch = profile.OpenSaveBatch();
        tree.WriteSceneInfos(profile);
        const bool saved = profile.Save() && profile.CommitSaveBatch(std::move(batch));
        if (!saved)
            state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SavedGameAsOneBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavedGameFilesEachReplaced(benchmark::State& state)
{
    SavedGameTree tree;
    ProfileHOG& profile = tree.Profile();
    for (auto _ : state)
    {
        // The same writes with no batch open, the profile file going through WriteProfileFile.
        tree.WriteSceneInfos(profile);
        tree.WriteProfileFile(profile);
    }
}
BENCHMARK(BM_SavedGameFilesEachReplaced)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavedGameLoad(benchmark::State& state)
{
    SavedGameTree tree;
    // Saved once, untimed, so every iteration loads the same files.
    tree.WriteSceneInfos(tree.Profile());
    tree.Profile().Save();
    for (auto _ : state)
    {
        // A fresh profile, its achievements and the 40 minigames are built with the clock paused;
        // only Load and the minigame state loads are timed.
        state.PauseTiming();
        std::unique_ptr<ProfileHOG> profile = tree.NewProfile();
        SavedGameTree::RegisterAchievements(*profile);
        std::vector<std::unique_ptr<MiniGameBase>> games;
        for (int i = 0; i < kMiniGames; ++i)
            games.push_back(tree.MiniGame(i));
        state.ResumeTiming();
        profile->Load();
        for (const auto& game : games)
            profile->GetMainGameplay().LoadMiniGameState(*game);
        // Counts against the saved game's 200 scene records and 40 minigame states.
        if (profile->GetMainGameplay().GetSceneInfos().size() != kScenes ||
            profile->GetMainGameplay().GetMiniGameStates().size() != kMiniGames)
            state.SkipWithError("the load missed records");
        // Freed with the clock paused too, so teardown stays out of the time.
        state.PauseTiming();
        games.clear();
        profile.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SavedGameLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SavedGamePlainReads(benchmark::State& state)
{
    SavedGameTree tree;
    tree.WriteSceneInfos(tree.Profile());
    tree.Profile().Save();
    // Listed after the save, so the list holds what Save left under profiles.
    const std::vector<std::filesystem::path> files = tree.Files();
    // Reused across files and iterations, so resize keeps its room between reads.
    std::vector<std::uint8_t> buffer;
    for (auto _ : state)
    {
        std::uint64_t sum = 0;
        for (const std::filesystem::path& file : files)
        {
            // Each file is opened, sized and read whole in one Read call.
            ZephraEngine::FileBinary stream(compat::Utf8ToWide(file.string()), false,
                                            kSideFileCacheLimit, 0);
            buffer.resize(stream.GetSize());
            stream.Read(buffer.data(), static_cast<std::uint32_t>(buffer.size()), 1);
            // The last byte of each file feeds the sum so the reads are kept; an empty file adds
            // 0.
            sum += buffer.empty() ? 0 : buffer.back();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SavedGamePlainReads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
