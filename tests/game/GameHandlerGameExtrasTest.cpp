/*
 * Tests the extras handler over the sample content. It covers counting found pieces, the
 * soundtrack buttons and their tracks, copying concepts and setting wallpapers through faked
 * desktop programs, and the jigsaw puzzle whose layout is kept in the profile. The fixture points
 * the documents and desktop folders into the temporary folder and installs fakes that record their
 * arguments, so tests check the files written and the recorded calls. After Start a test adds a
 * current profile and sets _is_in_extras_window, then asks for each action through further scene
 * variables. The handler empties several of those variables once it has handled them.
 */
#include "game/shell/GameHandlerGameExtras.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "compat/win32/Win32Shell.h"
#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/Sound.h"
#include "engine/gui/GUICheckBox.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/Image.h"
#include "engine/resources/Model.h"
#include "engine/resources/VertexBuffer.h"
#include "framework/ProfileManagerBase.h"
#include "game/shell/CollectedPieces.h"
#include "game/shell/ExtrasPuzzle.h"
#include "game/shell/ExtrasPuzzleCollectorState.h"
#include "game/shell/ExtrasPuzzleState.h"
#include "game/shell/GameMainMenu.h"
#include "game/shell/PiecesManager.h"
#include "game/shell/Profile.h"
#include "game/shell/PuzzlePiece.h"
#include "scenes/SceneLayer.h"
#include "scenes/ScenePlayer.h"
#include "scenes/SceneVariableManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/FakePrograms.h"
#include "tests/support/ScopedServices.h"
#include "tools/Sprite2D.h"

// The extras window over the sample content: the soundtrack, copies for the
// player in a temporary documents folder, the wallpaper and the puzzle.
// xdg-open and gsettings are fakes that write down what they were given.

using TheGame::GameHandlerGameExtras;

namespace
{

// Name of the per-product folder that copies go into under the documents or desktop folder.
const std::string kProduct = "Quillmora Vostrand Marnith Edition";

class GameHandlerGameExtrasTest : public GameTests::GameFixture
{
protected:
    GameHandlerGameExtrasTest()
        : m_programs(m_folder.Path(), {"xdg-open", "gsettings", "plasma-apply-wallpaperimage"}),
          m_documents("XDG_DOCUMENTS_DIR", (m_folder.Path() / "documents").string()),
          m_desktopFolder("XDG_DESKTOP_DIR", (m_folder.Path() / "desktop").string()),
          m_desktopName("XDG_CURRENT_DESKTOP", "ubuntu:GNOME")
    {
    }

    // The sample content with its extras, for a test to change first.
    std::filesystem::path OwnExtrasInstall()
    {
        // OwnInstall also switches m_install to the copy, and the extras folder is copied into it
        // only once.
        const std::filesystem::path install = OwnInstall();
        if (!std::filesystem::exists(install / "extras"))
            std::filesystem::copy(std::filesystem::path(QM_SAMPLE_FOLDER) / "extras",
                                  install / "extras", std::filesystem::copy_options::recursive);
        return install;
    }

    SceneTools::SceneVariableManager& Variables() const { return m_game->GetVariables(); }
    std::string Var(const char* name) const { return Variables().GetVar(name); }
    void Set(const char* name, const std::string& value) { Variables().SetVar(name, value); }
    GameHandlerGameExtras& Screen() const { return *m_game->GetExtrasHandler(); }
    GameFramework::ProfileManagerBase& Profiles() const { return *m_game->GetProfileManager(); }

    TheGame::Profile& AddProfile(const std::wstring& name, const std::set<std::uint32_t>& found)
    {
        // The new profile is made current before its found pieces are stored into its collector
        // state.
        auto* profile = static_cast<TheGame::Profile*>(Profiles().AddProfile(name));
        Profiles().SetCurrent(profile);
        TheGame::StoreCollectedPieces(found, profile->GetCollectorState());
        return *profile;
    }

    // Returns the set {0, ..., count - 1}; for example, FirstPieces(3) gives {0, 1, 2}.
    static std::set<std::uint32_t> FirstPieces(std::uint32_t count)
    {
        std::set<std::uint32_t> found;
        for (std::uint32_t i = 0; i < count; ++i)
            found.insert(i);
        return found;
    }

    // A player with all 45 pieces found and a saved layout that lacks only
    // the last one, waiting in the slot.
    void AddPlayerOnePieceShort()
    {
        // All 45 numbers sit in the order, 0 to 43 are placed, and the slot holds 44. next is 45,
        // the order's size, so no piece is left to enter the panel.
        TheGame::Profile& profile = AddProfile(L"Ann", FirstPieces(45));
        TheGame::ExtrasPuzzleState& layout = profile.GetPuzzleState();
        layout.saved = true;
        for (std::uint32_t i = 0; i < 45; ++i)
            layout.pieceOrder.push_back(i);
        for (std::uint32_t i = 0; i < 44; ++i)
            layout.placed.push_back(i);
        layout.slotEntries = {44};
        layout.next = 45;
    }

    void OpenWindow()
    {
        Set("_is_in_extras_window", "1");
        // One frame lets the handler see the variable and build the window.
        Frames(1);
    }

    std::filesystem::path ProductFolder(const char* base) const
    {
        return m_folder.Path() / base / kProduct;
    }

    std::wstring PuzzleTitle() const
    {
        // The dynamic_cast to a reference throws std::bad_cast if the puzzle title's layer control
        // is not a text label.
        return dynamic_cast<ZephraEngine::GUITextLabel&>(
                   *m_game->GetMainMenu()
                        ->GetLayerSprite(GameHandlerGameExtras::kPuzzleTitleLayer)
                        .GetControl())
            .GetText();
    }

    TestSupport::FakePrograms m_programs;
    TestSupport::ScopedEnvironment m_documents;
    TestSupport::ScopedEnvironment m_desktopFolder;
    TestSupport::ScopedEnvironment m_desktopName;
};

} // namespace

TEST_F(GameHandlerGameExtrasTest, OpeningCountsTheFoundPieces)
{
    Start();
    const struct
    {
        std::uint32_t found;
        const char* all;
        const wchar_t* title;
    } cases[] = {
        {44, "", L"Puzzle: 44 of 45 pieces"},
        {45, "1", L"Puzzle: 45 of 45 pieces"},
        {0, "", L"Puzzle: 0 of 45 pieces"},
    };
    int player = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.found);
        AddProfile(L"P" + std::to_wstring(player++), FirstPieces(c.found));
        OpenWindow();
        EXPECT_EQ(c.all, Var("_extras_puzzle_all_pieces_collected"));
        EXPECT_EQ(c.title, PuzzleTitle());
        // Each case closes the window again, so the next profile opens a freshly built one.
        Set("_is_in_extras_window", "");
        Frames(1);
        EXPECT_FALSE(Screen().IsOpen());
    }
    // A collector state that does not hold exactly 45 flags finds nothing.
    TheGame::Profile& odd = AddProfile(L"Odd", {});
    // The new profile's flags are replaced by only 44 entries.
    odd.GetCollectorState().values.assign(44, 1);
    OpenWindow();
    EXPECT_EQ(L"Puzzle: 0 of 45 pieces", PuzzleTitle());
}

TEST_F(GameHandlerGameExtrasTest, TracksFillTheButtonsTheyHave)
{
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    // The sample has two track buttons and two track files.
    ASSERT_EQ(2u, Screen().GetTrackButtons().size());
    ASSERT_EQ(2u, Screen().GetTracks().size());
    EXPECT_EQ(L"Lanterns at dusk", Screen().GetTrackTitles()[0]->GetText());
    EXPECT_EQ(L"00:40", Screen().GetTrackLengths()[0]->GetText());
    EXPECT_EQ(L"Morning in the yard", Screen().GetTrackTitles()[1]->GetText());
    EXPECT_EQ(L"00:40", Screen().GetTrackLengths()[1]->GetText());
    // Track 0 plays at once.
    EXPECT_EQ(0, Screen().GetCurrentTrack());
    EXPECT_TRUE(Screen().GetTrackButtons()[0]->IsChecked());

    // When a track ends the next starts; after the last, the first.
    Screen().GetTracks()[0]->Stop();
    Frames(1);
    EXPECT_EQ(1, Screen().GetCurrentTrack());
    EXPECT_TRUE(Screen().GetTrackButtons()[1]->IsChecked());
    EXPECT_FALSE(Screen().GetTrackButtons()[0]->IsChecked());
    Screen().GetTracks()[1]->Stop();
    Frames(1);
    // From the last track, playback wraps to track 0.
    EXPECT_EQ(0, Screen().GetCurrentTrack());

    // Closing stops the music and lets go of every control.
    Set("_is_in_extras_window", "");
    Frames(1);
    // -1 means no track is current; closing also empties the track and button lists.
    EXPECT_EQ(-1, Screen().GetCurrentTrack());
    EXPECT_TRUE(Screen().GetTracks().empty());
    EXPECT_TRUE(Screen().GetTrackButtons().empty());
}

TEST_F(GameHandlerGameExtrasTest, MoreTrackFilesThanButtonsAreIgnored)
{
    const std::filesystem::path install = OwnExtrasInstall();
    const std::filesystem::path tracks = install / "data/audio/music/ho_playlist";
    // Copies track_0 as tracks 2 to 4, so five files exist on disk for only two buttons.
    for (int i = 2; i < 5; ++i)
        std::filesystem::copy_file(tracks / "track_0.ogg",
                                   tracks / ("track_" + std::to_string(i) + ".ogg"));
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    EXPECT_EQ(2u, Screen().GetTracks().size());
    // Only two tracks are loaded, one per button, and every button stays enabled.
    for (const ZephraEngine::GUICheckBox* button : Screen().GetTrackButtons())
        EXPECT_TRUE(button->IsOwnEnabled());
}

TEST_F(GameHandlerGameExtrasTest, AButtonWithoutATrackIsDisabledAndBlank)
{
    const std::filesystem::path install = OwnExtrasInstall();
    // Without track_1 only one track loads; the second button is disabled and its labels are
    // blank.
    std::filesystem::remove(install / "data/audio/music/ho_playlist/track_1.ogg");
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    ASSERT_EQ(2u, Screen().GetTrackButtons().size());
    ASSERT_EQ(1u, Screen().GetTracks().size());
    EXPECT_FALSE(Screen().GetTrackButtons()[1]->IsOwnEnabled());
    EXPECT_EQ(L"", Screen().GetTrackTitles()[1]->GetText());
    EXPECT_EQ(L"", Screen().GetTrackLengths()[1]->GetText());
}

TEST_F(GameHandlerGameExtrasTest, AClickStopsThePlayingTrackAndAnotherPlaysItAgain)
{
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    ZephraEngine::GUICheckBox& first = *Screen().GetTrackButtons()[0];
    // As a click leaves it: toggled, clicked this frame.
    first.SetChecked(false);
    first.SetClicked(true);
    // Update is called directly, so the checkbox state set by hand is read without any input
    // frame.
    Screen().Update();
    EXPECT_EQ(-1, Screen().GetCurrentTrack());
    // Unchecking the playing track stops it and leaves no current track.
    EXPECT_EQ(ZephraEngine::Sound::STATE_STOPPED, Screen().GetTracks()[0]->GetState());

    // Saving music while nothing plays copies nothing.
    first.SetClicked(false);
    // The request is emptied even though nothing is copied, because no track is current.
    Set("_extras_music_save", "1");
    Frames(1);
    EXPECT_EQ("", Var("_extras_music_save"));
    EXPECT_FALSE(std::filesystem::exists(ProductFolder("documents") / "Music"));

    // Checking it again replays track 0.
    first.SetChecked(true);
    first.SetClicked(true);
    Screen().Update();
    EXPECT_EQ(0, Screen().GetCurrentTrack());
    first.SetClicked(false);

    ZephraEngine::GUICheckBox& second = *Screen().GetTrackButtons()[1];
    // Checking the second button makes it current and unchecks the first, so at most one stays
    // checked.
    second.SetChecked(true);
    second.SetClicked(true);
    Screen().Update();
    EXPECT_EQ(1, Screen().GetCurrentTrack());
    EXPECT_FALSE(first.IsChecked());
}

TEST_F(GameHandlerGameExtrasTest, HostileIdsAreRefusedAndTouchNothing)
{
    OwnExtrasInstall();
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    // Every one of the three id variables is fed every malformed id, one frame each.
    for (const char* variable :
         {"_extras_concept_save", "_extras_screensaver_set", "_extras_wallpaper_set"})
    {
        for (const std::string id : {"..\\x", "1;x", "-1", "1234567890", "\xD9\xA1", "../1"})
        {
            SCOPED_TRACE(std::string(variable) + " " + id);
            Set(variable, id);
            Frames(1);
            // Each refused id is emptied and logged, not kept waiting.
            EXPECT_EQ("", Var(variable));
            EXPECT_TRUE(Logged(L"Extras: refused id '"));
        }
    }
    Frames(3);
    // After three extra frames, no program has been run and no documents folder has been made.
    EXPECT_EQ(0u, m_programs.CallCount());
    EXPECT_FALSE(std::filesystem::exists(ProductFolder("documents")));
}

TEST_F(GameHandlerGameExtrasTest, AConceptIsCopiedAndItsFolderOpened)
{
    OwnExtrasInstall();
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    // Concept id 1 is copied as concept_1.jpg, and xdg-open is run once with the Concepts folder.
    Set("_extras_concept_save", "1");
    Frames(1);
    const std::filesystem::path concepts = ProductFolder("documents") / "Concepts";
    EXPECT_TRUE(std::filesystem::is_regular_file(concepts / "concept_1.jpg"));
    EXPECT_EQ((std::vector<std::vector<std::string>>{{"xdg-open", concepts.string()}}),
              m_programs.Calls("xdg-open", 1));

    // A missing picture is logged; the game goes on and no folder opens.
    Set("_extras_concept_save", "2");
    Frames(1);
    EXPECT_TRUE(Logged(L"Error copying file"));
    Frames(3);
    // The missing second concept adds no call: the count stays at the one from the first copy.
    EXPECT_EQ(1u, m_programs.CallCount());
}

TEST_F(GameHandlerGameExtrasTest, ACopyFallsBackToTheDesktopThenGivesUp)
{
    OwnExtrasInstall();
    // A file where the product's folder would go: it cannot be made there,
    // whoever runs the test.
    m_folder.WriteFile("documents/" + kProduct, "in the way");
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    Set("_extras_concept_save", "1");
    Frames(1);
    // With the documents folder blocked, the copy lands in the desktop folder and that folder is
    // opened.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(ProductFolder("desktop") / "Concepts" / "concept_1.jpg"));
    EXPECT_EQ(1u, m_programs.Calls("xdg-open", 1).size());

    // Now the desktop folder is blocked too, so the request neither copies nor opens anything.
    std::filesystem::remove_all(m_folder.Path() / "desktop");
    m_folder.WriteFile("desktop/" + kProduct, "in the way");
    compat::InvalidatePathCache();
    Set("_extras_concept_save", "1");
    Frames(3);
    EXPECT_EQ(1u, m_programs.CallCount());
}

TEST_F(GameHandlerGameExtrasTest, TheWallpaperCarriesThePlayersNames)
{
    OwnExtrasInstall();
    Start();
    TheGame::Profile& profile = AddProfile(L"Ann", {});
    // The second name is set so that both names can be drawn onto the picture.
    profile.SetImpName(L"Pip");
    OpenWindow();
    Set("_extras_wallpaper_set", "1");
    Frames(1);
    // The personal picture is built as image.bmp under the documents folder before it is set.
    const std::filesystem::path built = ProductFolder("documents") / "Wallpaper" / "image.bmp";
    ASSERT_TRUE(std::filesystem::is_regular_file(built));
    // The desktop setting is changed through two gsettings calls; the first ends with the file URI
    // of the built picture.
    const auto calls = m_programs.Calls("gsettings", 2);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(compat::FileUri(built.string()), calls[0].back());

    // The text changed the picture where it was drawn.
    ZephraEngine::Image plain;
    ZephraEngine::Image personal;
    ASSERT_TRUE(plain.LoadFile(
        (std::filesystem::path(m_install) / "extras/wallpapers/wallpaper_1_3.bmp").wstring()));
    ASSERT_TRUE(personal.LoadFile(built.wstring()));
    ASSERT_EQ(plain.GetByteSize(), personal.GetByteSize());
    std::size_t changed = 0;
    // Compares byte by byte with the plain wallpaper of the same size; more than 100 bytes must
    // differ.
    for (std::uint32_t i = 0; i < plain.GetByteSize(); ++i)
        changed += plain.GetData()[i] != personal.GetData()[i];
    EXPECT_LT(100u, changed);
}

TEST_F(GameHandlerGameExtrasTest, AFailedPersonalBuildSetsNoWallpaper)
{
    const std::filesystem::path install = OwnExtrasInstall();
    // No "id_3" for this desktop's size.
    std::ofstream(install / "extras/wallpapers/wallpaper_config_1.xml", std::ios::trunc)
        << "<wallpaper><id_0/></wallpaper>";
    Start();
    AddProfile(L"Ann", {});
    OpenWindow();
    Set("_extras_wallpaper_set", "1");
    Frames(1);
    EXPECT_TRUE(Logged(L"No 'id_3'"));
    Frames(3);
    // The build fails, so gsettings is never called.
    EXPECT_EQ(0u, m_programs.CallCount());
}

TEST_F(GameHandlerGameExtrasTest, ThePuzzleLayoutIsKeptInTheProfile)
{
    Start();
    AddProfile(L"Ann", FirstPieces(10));
    OpenWindow();
    // "1" asks for the puzzle; once it has been built, the handler rewrites the variable to
    // "activated".
    Set("_extras_puzzle_state_var", "1");
    Frames(1);
    ASSERT_NE(nullptr, Screen().GetPuzzle());
    EXPECT_EQ("activated", Var("_extras_puzzle_state_var"));
    TheGame::PiecesManager& pieces = Screen().GetPuzzle()->GetPieces();
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), pieces.GetPieceOrder());
    // Ten found pieces give the order 0 to 9. The panel holds six slots filled with order[0] to
    // order[5], so next is 6.
    EXPECT_EQ(6u, pieces.GetPanel().size());
    EXPECT_EQ(6u, pieces.GetNext());
    // Twenty frames let the puzzle's scene come up before its captions are read.
    Frames(20);
    // Both buttons of the puzzle carry their captions.
    SceneTools::ScenePlayer& scene = Screen().GetPuzzle()->GetScene();
    for (const auto& [layer, caption] :
         {std::pair{"button_instruction/title", L"Set the wallpaper"},
          std::pair{"close_button/title", L"Close"}})
    {
        SceneTools::SceneLayer* title = scene.GetLayer(layer);
        ASSERT_NE(nullptr, title) << layer;
        EXPECT_EQ(caption,
                  dynamic_cast<ZephraEngine::GUITextLabel&>(*title->GetControl()).GetText());
    }

    // Closed by the scripts: stored and written.
    Set("_extras_puzzle_state_var", "");
    Frames(1);
    EXPECT_EQ(nullptr, Screen().GetPuzzle());
    // Read back from its file, as the next start reads it.
    TheGame::Profile stored(Profiles().GetSaveFolder(), 0, Profiles().GetCurrent()->GetFileName());
    stored.Load();
    ASSERT_TRUE(stored.IsValid());
    const TheGame::ExtrasPuzzleState& state = stored.GetPuzzleState();
    EXPECT_TRUE(state.saved);
    EXPECT_EQ(10u, state.pieceOrder.size());
    // The six slot entries are the first six pieces of the order, none placed yet.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}), state.slotEntries);
    EXPECT_EQ(6u, state.next);
}

namespace
{

using ZephraEngine::Vector2;

Vector2 Centre(const ZephraEngine::GUIWindow& control)
{
    // The centre in absolute GUI coordinates: the absolute position plus half the size.
    return control.GetAbsolutePosition() + control.GetSize() * 0.5f;
}

// Lets every piece finish its movement and fade.
// The colour a control's quad is drawn with (its first vertex).
ZephraEngine::Color DrawnColor(const ZephraEngine::GUIWindow& control)
{
    // Reads the packed colour of the first vertex at kColorOffset. memcpy avoids an unaligned read
    // from the raw buffer.
    const ZephraEngine::VertexBuffer& vertices = control.GetModel()->GetVertexBuffer();
    std::uint32_t packed = 0;
    std::memcpy(&packed, vertices.GetData() + ZephraEngine::VertexBuffer::kColorOffset,
                sizeof packed);
    return vertices.UnpackColor(packed);
}

void Settle(TheGame::PiecesManager& pieces)
{
    // Twenty updates of 1 second each, with the cursor far off-screen and no button down.
    for (int i = 0; i < 20; ++i)
        pieces.Update(1.0f, false, {-1000.0f, -1000.0f}, false);
}

// Picks up the piece of a slot, carries it by offset from its home and drops
// it there.
void Carry(TheGame::PiecesManager& pieces, std::size_t slot, const Vector2& offset)
{
    TheGame::PuzzlePiece& piece = *pieces.GetPanel()[slot];
    const Vector2 grab = Centre(piece.GetControl());
    // A press over the piece's centre picks it up; the assertion checks it is the piece in hand.
    pieces.Update(0.0f, false, grab, true);
    ASSERT_EQ(&piece, pieces.GetHeld());
    // Adding the grab offset puts the piece's home point exactly at home plus offset. A second
    // press there drops it.
    const Vector2 home = piece.GetHome() + offset + piece.GetGrabOffset();
    pieces.Update(0.0f, false, home, false);
    pieces.Update(0.0f, false, home, true);
    EXPECT_EQ(nullptr, pieces.GetHeld());
}

} // namespace

TEST_F(GameHandlerGameExtrasTest, PiecesArePickedCarriedAndPlaced)
{
    Start();
    AddProfile(L"Ann", FirstPieces(10));
    OpenWindow();
    Set("_extras_puzzle_state_var", "1");
    Frames(1);
    ASSERT_NE(nullptr, Screen().GetPuzzle());
    TheGame::PiecesManager& pieces = Screen().GetPuzzle()->GetPieces();
    Settle(pieces);
    // A piece in the panel shows its picture as it is, not a dark square
    // (the quad's alpha is written as it is drawn).
    const ZephraEngine::GUIWindow& first = pieces.GetPanel()[0]->GetControl();
    const ZephraEngine::Color shown = DrawnColor(first);
    EXPECT_EQ((std::vector<float>{1.0f, 1.0f, 1.0f}),
              (std::vector<float>{shown.r, shown.g, shown.b}));
    EXPECT_FLOAT_EQ(1.0f, first.GetEffectiveAlpha());

    // Over a panel piece the cursor is a finger.
    pieces.Update(0.0f, false, Centre(pieces.GetPanel()[2]->GetControl()), false);
    EXPECT_EQ("finger", pieces.GetCursorName());
    pieces.Update(0.0f, false, {-1000.0f, -1000.0f}, false);
    EXPECT_EQ("default", pieces.GetCursorName());

    // Exactly the snap radius away is not near: back to its slot, scaled.
    TheGame::PuzzlePiece* second = pieces.GetPanel()[2];
    // An offset of 20 is not near enough: the piece goes back to its slot, scaled, at speed 4.
    Carry(pieces, 2, {20.0f, 0.0f});
    EXPECT_FALSE(second->IsPlaced());
    EXPECT_TRUE(second->IsScaled());
    EXPECT_EQ(second, pieces.GetPanel()[2]);
    EXPECT_FLOAT_EQ(4.0f, second->GetSpeed());
    Settle(pieces);

    // Home: placed, and piece order[6] takes the slot.
    Carry(pieces, 2, {19.0f, 0.0f});
    EXPECT_TRUE(second->IsPlaced());
    EXPECT_EQ((std::vector<std::uint32_t>{2}), pieces.GetPlaced());
    EXPECT_EQ(&pieces.GetPiece(6), pieces.GetPanel()[2]);
    EXPECT_EQ(7u, pieces.GetNext());
    Settle(pieces);
    // Three more placements at slot 2 lay pieces 6, 7 and 8, and each refills the slot with
    // order[next]. next moves 7, 8, 9, 10.
    for (int i = 0; i < 3; ++i)
    {
        Carry(pieces, 2, {0.0f, 0.0f});
        Settle(pieces);
    }
    EXPECT_EQ(10u, pieces.GetNext());
    // With the order used up a placed slot goes and the later ones move up.
    TheGame::PuzzlePiece* fourth = pieces.GetPanel()[3];
    // Placing piece 9 with next already 10 removes slot 2, so the panel drops from 6 to 5 and slot
    // 3's piece moves up.
    Carry(pieces, 2, {0.0f, 0.0f});
    EXPECT_EQ(5u, pieces.GetPanel().size());
    EXPECT_EQ(fourth, pieces.GetPanel()[2]);
    EXPECT_FLOAT_EQ(4.0f, fourth->GetSpeed());
    const std::vector<std::uint32_t> slots = pieces.GetSlotEntries();
    const std::vector<std::uint32_t> placed = pieces.GetPlaced();
    Settle(pieces);

    // Closed and opened again with two more found: the same layout, the new
    // pieces appended to the order and into the free slot.
    Set("_extras_puzzle_state_var", "");
    Frames(1);
    // Two more pieces are found while the puzzle is closed.
    TheGame::StoreCollectedPieces(
        FirstPieces(12),
        static_cast<TheGame::Profile*>(Profiles().GetCurrent())->GetCollectorState());
    Set("_extras_puzzle_state_var", "1");
    Frames(1);
    TheGame::PiecesManager& again = Screen().GetPuzzle()->GetPieces();
    // On reopening, 10 and 11 are appended to the order. The one free slot takes order[10], so
    // next is 11 and the panel is back to 6.
    EXPECT_EQ(placed, again.GetPlaced());
    EXPECT_EQ(12u, again.GetPieceOrder().size());
    EXPECT_EQ(11u, again.GetNext());
    EXPECT_EQ(6u, again.GetPanel().size());
    for (std::size_t i = 0; i < slots.size(); ++i)
        EXPECT_EQ(slots[i], again.GetSlotEntries()[i]);
    for (const std::uint32_t number : placed)
        EXPECT_TRUE(again.GetPiece(number).IsPlaced());
}

TEST_F(GameHandlerGameExtrasTest, EscapeClosesThePuzzleWhenNoPieceIsInHand)
{
    Start();
    AddProfile(L"Ann", FirstPieces(10));
    OpenWindow();
    Set("_extras_puzzle_state_var", "1");
    // Five frames let the opening finish and reach STATE_PLAYING.
    Frames(5);
    TheGame::ExtrasPuzzle* puzzle = Screen().GetPuzzle();
    ASSERT_NE(nullptr, puzzle);
    ASSERT_EQ(TheGame::ExtrasPuzzle::STATE_PLAYING, puzzle->GetState());
    TheGame::PiecesManager& pieces = puzzle->GetPieces();
    Settle(pieces);

    // A piece in hand disables Close, and Esc with it.
    pieces.Update(0.0f, false, Centre(pieces.GetPanel()[0]->GetControl()), true);
    ASSERT_NE(nullptr, pieces.GetHeld());
    Frames(1);
    PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    EXPECT_EQ(TheGame::ExtrasPuzzle::STATE_PLAYING, puzzle->GetState());

    // A press far from any piece drops it, leaving nothing in hand.
    pieces.Update(0.0f, false, {-1000.0f, -1000.0f}, true);
    ASSERT_EQ(nullptr, pieces.GetHeld());
    Frames(1);
    PressKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    // Ten frames let the close run; the puzzle is gone and its variable emptied.
    Frames(10);
    EXPECT_EQ("", Var("_extras_puzzle_state_var"));
    EXPECT_EQ(nullptr, Screen().GetPuzzle());
    // The extras window stays open under it.
    EXPECT_EQ("1", Var("_is_in_extras_window"));
}

TEST_F(GameHandlerGameExtrasTest, TheLastPieceCompletesThePuzzleOnce)
{
    Start();
    AddPlayerOnePieceShort();
    OpenWindow();
    Set("_extras_puzzle_state_var", "1");
    Frames(1);
    TheGame::ExtrasPuzzle* puzzle = Screen().GetPuzzle();
    ASSERT_NE(nullptr, puzzle);
    EXPECT_FALSE(puzzle->IsCompleted());
    Settle(puzzle->GetPieces());
    // Carrying slot 0's piece, number 44, home places the last of the 45.
    Carry(puzzle->GetPieces(), 0, {0.0f, 0.0f});
    Frames(1);
    Frames(1);
    EXPECT_TRUE(puzzle->IsCompleted());
    EXPECT_EQ("1", puzzle->GetScene().GetVar("completed"));
    // Sixty more frames neither clear "completed" nor change the puzzle's state from playing.
    Frames(60);
    EXPECT_EQ("1", puzzle->GetScene().GetVar("completed"));
    EXPECT_EQ(TheGame::ExtrasPuzzle::STATE_PLAYING, puzzle->GetState());

    // Opened again it completes at once.
    Set("_extras_puzzle_state_var", "");
    Frames(1);
    Set("_extras_puzzle_state_var", "1");
    // The stored layout already has every piece placed, so the rebuilt puzzle reports completed in
    // its first frame.
    Frames(1);
    ASSERT_NE(nullptr, Screen().GetPuzzle());
    EXPECT_TRUE(Screen().GetPuzzle()->IsCompleted());
    EXPECT_EQ("1", Screen().GetPuzzle()->GetScene().GetVar("completed"));
}

// The puzzle's own button works only on the whole picture: until then it
// waits disabled and a click on it does nothing; then it sets the wallpaper.
TEST_F(GameHandlerGameExtrasTest, ThePuzzlesWallpaperButtonWaitsForTheWholePicture)
{
    OwnExtrasInstall();
    Start();
    AddPlayerOnePieceShort();
    // Opened as the player opens it: the menu's script shows the window.
    const auto waitFor = [this](const char* name, const char* value)
    {
        // Waits up to 600 frames, longer than the fixture's WaitFor, because the menu's scripts
        // have to play first.
        for (int i = 0; i < 600 && Var(name) != value; ++i)
            Frames(1);
        ASSERT_EQ(value, Var(name)) << name;
    };
    ASSERT_NO_FATAL_FAILURE(waitFor("_menu_shown", "1"));
    Frames(10);
    // This click must lead the menu's scripts to open the extras window, as the wait after it
    // checks.
    Click(512.0f, 130.0f);
    ASSERT_NO_FATAL_FAILURE(waitFor("_is_in_extras_window", "1"));
    // This click must lead the scripts to open the puzzle, as the wait after it checks.
    Click(302.0f, 588.0f);
    ASSERT_NO_FATAL_FAILURE(waitFor("_extras_puzzle_state_var", "activated"));
    TheGame::ExtrasPuzzle* puzzle = Screen().GetPuzzle();
    ASSERT_NE(nullptr, puzzle);
    const ZephraEngine::GUIWindow& button =
        *puzzle->GetScene().GetLayer("button_instruction")->GetControl();
    EXPECT_FALSE(button.IsEnabled()) << "while opening";
    Frames(10);
    ASSERT_EQ(TheGame::ExtrasPuzzle::STATE_PLAYING, puzzle->GetState());
    EXPECT_FALSE(button.IsEnabled()) << "with a piece to lay";
    const Vector2 centre = Centre(button);
    // A click on the disabled button builds no wallpaper picture.
    Click(centre.x, centre.y);
    Frames(2);
    const std::filesystem::path built = ProductFolder("documents") / "Wallpaper" / "image.bmp";
    EXPECT_FALSE(std::filesystem::exists(built));

    Settle(puzzle->GetPieces());
    // Laying the last piece completes the picture, yet the button stays disabled while the picture
    // is revealed.
    Carry(puzzle->GetPieces(), 0, {0.0f, 0.0f});
    Frames(1);
    ASSERT_TRUE(puzzle->IsCompleted());
    EXPECT_FALSE(button.IsEnabled()) << "while the picture is revealed";
    // Up to 100 frames for the reveal to end and the state to return to playing.
    for (int i = 0; i < 100 && puzzle->GetState() != TheGame::ExtrasPuzzle::STATE_PLAYING; ++i)
        Frames(1);
    Frames(1);
    EXPECT_TRUE(button.IsEnabled());
    Click(centre.x, centre.y);
    Frames(2);
    EXPECT_TRUE(std::filesystem::is_regular_file(built));
    // Now the click builds the picture and makes the two gsettings calls. Both request variables
    // end up empty.
    EXPECT_EQ(2u, m_programs.Calls("gsettings", 2).size());
    EXPECT_EQ("", Var("_extras_puzzle_save_wallpaper"));
    EXPECT_EQ("", Var("_extras_wallpaper_set"));
}

TEST_F(GameHandlerGameExtrasTest, ADamagedOrUnsavedLayoutStartsAfresh)
{
    Start();
    const struct
    {
        const char* name;
        bool saved;
        std::vector<std::uint32_t> order;
        std::vector<std::uint32_t> slots;
        std::uint32_t next;
    } cases[] = {
        {"not saved", false, {5, 6}, {0, 1}, 2},
        {"piece 45", true, {45}, {0}, 1},
        {"next past the end", true, {5, 6}, {0, 1}, 3},
        {"duplicate slots", true, {5, 6}, {0, 0}, 2},
    };
    int player = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TheGame::Profile& profile = AddProfile(L"P" + std::to_wstring(player++), FirstPieces(3));
        TheGame::ExtrasPuzzleState& layout = profile.GetPuzzleState();
        layout.saved = c.saved;
        layout.pieceOrder = c.order;
        layout.slotEntries = c.slots;
        layout.next = c.next;
        OpenWindow();
        Set("_extras_puzzle_state_var", "1");
        Frames(1);
        ASSERT_NE(nullptr, Screen().GetPuzzle());
        // A rejected layout starts afresh from the found pieces 0, 1 and 2 in order.
        EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2}),
                  Screen().GetPuzzle()->GetPieces().GetPieceOrder());
        // Both variables are emptied so that each case opens the window and the puzzle anew.
        Set("_extras_puzzle_state_var", "");
        Set("_is_in_extras_window", "");
        Frames(1);
    }
}
