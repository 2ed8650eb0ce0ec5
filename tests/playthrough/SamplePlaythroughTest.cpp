// The sample game played from its recorded playthrough, as a player would,
// then read back by the game's own readers: the profile, its score, flags
// and puzzle pieces, and each screen it passes against a golden at the
// game's full size. QM_REGENERATE_GOLDENS=1 writes the goldens anew into the
// source tree (scripts/regenerate-goldens).

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/gui/GUIWindow.h"
#include "engine/resources/Image.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/BonusPlateQueueState.h"
#include "game/shell/CollectedPieces.h"
#include "game/shell/Game.h"
#include "game/shell/Profile.h"
#include "quests/GameplayProgress.h"
#include "quests/InventoryState.h"
#include "quests/MiniGameStateBase.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TempDir.h"
#include "tests/support/playthrough/PlayScript.h"
#include "tests/support/playthrough/PlaythroughDriver.h"

using TestSupport::Picture;

namespace
{

const std::filesystem::path kFolder = QM_PLAYTHROUGH_FOLDER;

// A pixel differs when a channel is off by more than this; a screen matches
// while at most kMaxDifferentShare of its pixels differ.
constexpr int kChannelTolerance = 8;
constexpr double kMaxDifferentShare = 0.005;

bool Regenerating()
{
    const char* value = std::getenv("QM_REGENERATE_GOLDENS");
    return value != nullptr && std::string(value) == "1";
}

void WritePicture(const std::filesystem::path& path, const Picture& picture)
{
    // Colour only: the screens have no alpha.
    const TestSupport::Bytes png = TestSupport::MakePng(picture, 2);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// A golden keeps six bits a channel, each value the middle of its step: at
// most 2 off, well inside the tolerance, and the rain's and the particles'
// noise costs about a third less to store.
Picture Golden(Picture picture)
{
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        for (std::size_t channel = 0; channel < 3; ++channel)
            picture.rgba[i + channel] =
                static_cast<std::uint8_t>((picture.rgba[i + channel] & 0xFC) | 2);
    return picture;
}

// The share of pixels off by more than the tolerance; 1 for another size.
double DifferentShare(const Picture& expected, const Picture& actual)
{
    if (expected.width != actual.width || expected.height != actual.height ||
        expected.rgba.size() != actual.rgba.size() || expected.rgba.empty())
        return 1.0;
    std::size_t different = 0;
    for (std::size_t i = 0; i < expected.rgba.size(); i += 4)
    {
        for (std::size_t channel = 0; channel < 3; ++channel)
        {
            if (std::abs(int(expected.rgba[i + channel]) - int(actual.rgba[i + channel])) >
                kChannelTolerance)
            {
                ++different;
                break;
            }
        }
    }
    return double(different) / double(expected.rgba.size() / 4);
}

// The sum of a screen's channels: zero for a black read-back.
std::uint64_t Brightness(const Picture& picture)
{
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4)
        sum += picture.rgba[i] + picture.rgba[i + 1] + picture.rgba[i + 2];
    return sum;
}

// A picture the engine read (rows from the bottom) as rows from the top.
Picture PictureOf(ZephraEngine::Image& image)
{
    image.ConvertTo(32);
    const bool blueFirst = image.GetFormatCode() == 5;
    Picture picture;
    picture.width = image.GetWidth();
    picture.height = image.GetHeight();
    picture.rgba.resize(std::size_t(picture.width) * picture.height * 4);
    for (std::uint32_t row = 0; row < picture.height; ++row)
    {
        const std::uint8_t* from = image.GetRow(picture.height - 1 - row);
        for (std::uint32_t x = 0; x < picture.width; ++x)
        {
            std::uint8_t* to = picture.At(x, row);
            to[0] = from[x * 4 + (blueFirst ? 2 : 0)];
            to[1] = from[x * 4 + 1];
            to[2] = from[x * 4 + (blueFirst ? 0 : 2)];
            to[3] = from[x * 4 + 3];
        }
    }
    return picture;
}

// The interface scene's buttons a player can see: shown, and at least
// partly on the screen.
std::set<std::string> ShownInterfaceButtons(const TestSupport::PlaythroughDriver& driver)
{
    std::set<std::string> paths;
    const SceneTools::ScenePlayer* scene = driver.FindScene("gui_loaded");
    if (scene == nullptr)
        return paths;
    for (const auto& layer : scene->GetLayers().GetLayers())
    {
        const ZephraEngine::GUIWindow* control = layer->GetControl();
        const char* type = layer->GetNode().GetAttribute("type");
        if (control == nullptr || type == nullptr || std::string(type) != "button" ||
            !control->IsVisible())
            continue;
        const ZephraEngine::Vector2 at = control->GetAbsolutePosition();
        const ZephraEngine::Vector2 size = control->GetSize();
        if (at.x < 1024.0f && at.y < 768.0f && at.x + size.x > 0.0f && at.y + size.y > 0.0f)
            paths.insert(layer->GetPath());
    }
    return paths;
}

TheGame::Profile& Current(TheGame::Game& game)
{
    return static_cast<TheGame::Profile&>(*game.GetProfileManager()->GetCurrent());
}

} // namespace

TEST(SamplePlaythrough, PlaysTheSampleAndTheGameReadsItBack)
{
    // A window the picture's size: the screens whole, pixel for pixel.
    TestSupport::PlaythroughDriver::Options options;
    options.width = 1024;
    options.height = 768;
    TestSupport::PlaythroughDriver driver(options);
    driver.Install(std::filesystem::path(QM_SAMPLE_FOLDER));
    driver.Start();
    std::map<std::string, Picture> screens;
    std::map<std::string, std::set<std::string>> buttons;
    const TestSupport::PlayScript script =
        TestSupport::PlayScript::Read(kFolder / "lantern_yard.play");
    const auto started = std::chrono::steady_clock::now();
    try
    {
        driver.Play(script,
                    [&](const std::string& name, const Picture& picture)
                    {
                        screens[name] = picture;
                        buttons[name] = ShownInterfaceButtons(driver);
                    });
    }
    catch (const TestSupport::PlayScriptError& error)
    {
        FAIL() << error.what();
    }
    // The figures of the play for the frame rate the project reports.
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::uint64_t frames = driver.GetFrameCount();
    RecordProperty("frames", std::to_string(frames));
    std::printf("playthrough: %llu frames, %.1f game seconds, %.1f wall seconds, %.1f frames per "
                "wall second\n",
                static_cast<unsigned long long>(frames), double(frames) / 60.0, wallSeconds,
                double(frames) / wallSeconds);
    // Logos to menu within three minutes of game time, a frame 1/60 s.
    EXPECT_GE(3u * 60u * 60u, frames);

    // The interface shows the menu screen's Guide and Credits beside the
    // menu (whose own Quit is the only one), in play only its menu button,
    // clear of the location, over the in-play options their own controls
    // too, nothing under the intro's dialog or the film, and over the final
    // credits their Close.
    const std::set<std::string> menu = {"menu_screen/button_credits", "menu_screen/button_guide"};
    const std::set<std::string> play = {"menu_button/play/button_menu"};
    std::set<std::string> inPlayOptions = play;
    for (const char* control :
         {"button_0", "button_1", "button_2", "button_3", "slider_environment/thumb",
          "slider_music/thumb", "slider_sound/thumb", "slider_voice/thumb"})
        inPlayOptions.insert(std::string("window_options/controls/") + control);
    const std::map<std::string, std::set<std::string>> expectedButtons = {
        {"welcome", menu},
        {"menu", menu},
        {"dialog", {}},
        {"yard", play},
        {"diary", play},
        {"map", play},
        {"bench", play},
        {"drawer", play},
        {"give_item", play},
        {"options", inPlayOptions},
        {"film", {}},
        {"shop", play},
        {"credits", {"window_credits/button_close"}}};
    EXPECT_EQ(expectedButtons, buttons);

    // Read back by a game built anew over the user folder.
    driver.Restart();
    GameFramework::ProfileManagerBase& profiles = *driver.Game().GetProfileManager();
    ASSERT_EQ(1u, profiles.GetProfiles().size());
    TheGame::Profile& player = Current(driver.Game());
    EXPECT_EQ(L"Zo\u00eb", player.GetName());
    // The shop finished the story, the credits shown; the yard's way there.
    EXPECT_TRUE(player.gameCompleted);
    VovizUrozez::GameplayProgress& gameplay = player.GetCurrentGameplay();
    EXPECT_TRUE(gameplay.finished);
    const SceneTools::SceneVariableManager& kept = gameplay.GetVariables();
    EXPECT_EQ("1", kept.GetVar("_hidden_completed-shop"));
    EXPECT_EQ("1", kept.GetVar("yard_intro_seen"));
    EXPECT_EQ("1", kept.GetVar("lamps_solved"));
    EXPECT_EQ("1", kept.GetVar("chest_opened"));
    // The relaxed choice of the first Play, kept for the second.
    EXPECT_EQ("casual", player.GetDifficulty().mode);
    EXPECT_FALSE(player.GetDifficulty().hiddenObjectPenalty);
    // The shop's piece, a bonus for each of its four groups and its plate.
    EXPECT_EQ(50 + 4 * 30 + 150, player.score);
    for (const char* id : {"shop_coins", "shop_bell", "shop_cup", "shop_book", "shop_piece"})
        EXPECT_EQ(1u, player.GetPlates().givenBonusIds.count(id)) << id;
    EXPECT_EQ(1u, TheGame::LoadCollectedPieces(player.GetCollectorState()).size());
    // The lamps' minigame saved as solved, and the key used up on the lock.
    std::wstring lampsFolder;
    ASSERT_TRUE(VovizUrozez::MiniGameStateBase::GetFolder(player.GetGameplayFolder(), "lamps",
                                                          lampsFolder));
    VovizUrozez::MiniGameStateBase lamps;
    ASSERT_TRUE(lamps.Load(lampsFolder));
    EXPECT_TRUE(lamps.IsCompleted());
    EXPECT_FALSE(lamps.IsSkipped());
    ASSERT_TRUE(gameplay.LoadInventory());
    for (const VovizUrozez::InventoryState::Entry& entry : gameplay.GetInventoryState().entries)
        EXPECT_NE("key", entry.itemName);

    // One profile file for the one player, though a restart saved it again.
    std::vector<std::string> profileFiles;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(driver.UserFolder()))
        if (entry.path().extension() == ".upf")
            profileFiles.push_back(entry.path().filename().string());
    EXPECT_EQ(1u, profileFiles.size()) << ::testing::PrintToString(profileFiles);

    for (const auto& [name, picture] : screens)
    {
        SCOPED_TRACE(name);
        const std::filesystem::path golden = kFolder / "goldens" / (name + ".png");
        if (Regenerating())
        {
            std::filesystem::create_directories(golden.parent_path());
            WritePicture(golden, Golden(picture));
            continue;
        }
        EXPECT_LT(0u, Brightness(picture)) << "the screen read back black";
        ZephraEngine::Image expected;
        ASSERT_TRUE(expected.LoadFile(golden.wstring())) << golden;
        const double share = DifferentShare(PictureOf(expected), picture);
        if (share > kMaxDifferentShare)
            WritePicture(std::filesystem::current_path() / ("playthrough_" + name + ".png"),
                         picture);
        EXPECT_GE(kMaxDifferentShare, share) << "actual written to playthrough_" << name << ".png";
    }

    // A clean play of the shipped content logs no warning and no error.
    driver.Stop();
    EXPECT_EQ(std::vector<std::string>(), driver.LoggedProblems());
}
