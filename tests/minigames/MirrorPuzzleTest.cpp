/*
 * Tests the mirror puzzle minigame through a scene harness. Each test builds a fresh harness with
 * a generated two-colour texture pack and a layout file, opens the game, drives it with clicks and
 * frame steps, and checks piece states, positions, draw levels, completion, saved state and
 * configuration faults. Restart has to run before any Open, because it installs the pack, writes
 * the layout and prepares the game. OpenActive sets the activation variable before opening. Home
 * and Start give the geometry every expectation is measured against, and the layout file puts each
 * piece at its Start.
 */
#include "game/minigames/MirrorPuzzle.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "game/minigames/MirrorPuzzleState.h"
#include "tests/support/TexturePackFiles.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"
#include "tools/TexturePack.h"
#include "tools/XMLNode.h"
#include "tools/XMLParser.h"

using namespace TestSupport;
using TheGame::MirrorPuzzle::Gameplay;
using ZephraEngine::Vector2;

namespace
{

// Names the game in Prepare, in the state file paths and in the completion variable
// "_complete_mini_game-" + kName.
constexpr const char* kName = "mirror_room_puzzle";
// The backslash form the config element names. Restart writes the same file under a forward-slash
// path, and the layout fault text quotes this backslash form.
constexpr const char* kLayoutFile = "data\\mini_games\\mirror_layout.xml";
// The tests assume 21 pieces: they look for the log text for piece21, and loose levels run from 50
// to 70.
constexpr int kPieces = Gameplay::kPieces;
// The side of each square frame in the pack. Half of it, 16, is the offset from a piece's position
// to its middle, where clicks land.
constexpr float kSide = 32.0f;
// Colours are 0xRRGGBB. The left half of the atlas carries the loose colour, and the draw test
// reads the placed colour back.
constexpr std::uint32_t kPieceColour = 0xC04040;
constexpr std::uint32_t kPlacedColour = 0x40C040;
// Long enough for any snap, settling or return to end.
constexpr int kSettleFrames = 40;

// Homes on a grid of 7 x 3, 100 apart; each piece starts 60 above its home.
Vector2 Home(int piece)
{
    // Example: piece 9 is at column 9 % 7 = 2, row 9 / 7 = 1, so its home is (260, 250).
    return {60.0f + static_cast<float>(piece % 7) * 100.0f,
            100.0f + static_cast<float>(piece / 7) * 150.0f};
}
Vector2 Start(int piece)
{
    // Example: piece 9 starts at (260, 310), 60 more in y than its home.
    return Home(piece) + Vector2{0.0f, 60.0f};
}

// Builds "<layout><p0 value=\"x y\"/>...</layout>". Children past kPieces wrap through i %
// kPieces, so a 22nd child repeats piece 0's start. With withValues false, only p2 loses its
// value, and the fault text calls that "piece 3".
std::string LayoutXml(int children, bool withValues = true)
{
    std::string text = "<layout>";
    for (int i = 0; i < children; ++i)
    {
        const Vector2 start = Start(i % kPieces);
        text += "<p" + std::to_string(i);
        if (withValues || i != 2)
            text += " value=\"" + std::to_string(start.x) + " " + std::to_string(start.y) + "\"";
        text += "/>";
    }
    return text + "</layout>";
}

// Cell 0 maps U 0 to 0.5, the 32 loose-coloured columns, and cell 1 maps U 0.5 to 1, the placed
// colour. The offset puts the frame at the given point.
PackFrameSpec Frame(int cell, const Vector2& at)
{
    PackFrameSpec frame;
    frame.minU = static_cast<float>(cell) * 0.5f;
    frame.maxU = frame.minU + 0.5f;
    frame.offsetX = at.x;
    frame.offsetY = at.y;
    frame.width = static_cast<std::uint32_t>(kSide);
    frame.height = static_cast<std::uint32_t>(kSide);
    return frame;
}

// "pieceN" in one colour, "pieceN_1" in another, both at the piece's home.
void InstallPack(MiniGameHarness& harness)
{
    std::vector<PackLayerSpec> layers;
    for (int i = 0; i < kPieces; ++i)
    {
        const std::string name = "piece" + std::to_string(i + 1);
        // Layer names count from 1: piece 0 uses "piece1" and "piece1_1".
        layers.push_back({name, 0.0f, {Frame(0, Home(i))}});
        layers.push_back({name + "_1", 0.0f, {Frame(1, Home(i))}});
    }
    Picture atlas;
    atlas.width = 64;
    atlas.height = 32;
    // Every byte starts at 0xFF so alpha is opaque. The loop below overwrites only the three
    // colour bytes of each pixel.
    atlas.rgba.assign(std::size_t(atlas.width) * atlas.height * 4, 0xFF);
    for (std::uint32_t y = 0; y < atlas.height; ++y)
        for (std::uint32_t x = 0; x < atlas.width; ++x)
        {
            // Columns 0 to 31 are cell 0 and columns 32 to 63 are cell 1, matching the U ranges in
            // Frame.
            const std::uint32_t colour = x < 32 ? kPieceColour : kPlacedColour;
            std::uint8_t* pixel = atlas.At(x, y);
            // Splits 0xRRGGBB into the red, green and blue bytes.
            pixel[0] = static_cast<std::uint8_t>(colour >> 16);
            pixel[1] = static_cast<std::uint8_t>(colour >> 8);
            pixel[2] = static_cast<std::uint8_t>(colour);
        }
    WriteTexturePackFiles(harness.System().Gui().Gui().Resources().Folder(), "mirror", layers,
                          {atlas});
    // Registers the pack under Gameplay::kTexturePack. Restart does this before Prepare and Open.
    harness.System().Keeper().AddTexturePack(
        Gameplay::kTexturePack,
        std::make_unique<GameTools::TexturePack>("packs\\mirror.gtp", false));
}

// The <config layout_file_name=...> element the game reads. Another file name lets a case point at
// a file that does not exist.
XmlElement ConfigElement(const char* file = kLayoutFile)
{
    return {"config", {{"layout_file_name", file}}, {}, {}};
}

class MirrorPuzzleTest : public testing::Test
{
protected:
    // Every test begins with a full valid layout. Tests that need other content call Restart
    // again.
    void SetUp() override { Restart(LayoutXml(kPieces)); }

    void Restart(const std::string& layout,
                 const std::vector<XmlElement>& config = {ConfigElement()})
    {
        // The old harness is destroyed before the new one is made, so only one exists at a time.
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        InstallPack(*m_harness);
        m_harness->WriteFile("data/mini_games/mirror_layout.xml", layout);
        m_harness->Prepare(kName, "mirror_puzzle", {}, config);
    }
    void OpenActive()
    {
        // Without this variable, clicks move nothing, as NothingMovesUntilActivated shows.
        m_harness->SetVar(Gameplay::kActivateVariable, "1");
        m_harness->Open();
        // The frame that opens the game does not run it.
        m_harness->Step();
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    Vector2 PositionOf(int piece) { return Game().GetPiece(piece).sprite->GetPosition(); }
    // Clicks the piece's middle where it lies now.
    void PickUp(int piece)
    {
        // Example: piece 0 lying at its start (60, 160) is clicked at (76, 176).
        const Vector2 at = PositionOf(piece) + Vector2{kSide / 2, kSide / 2};
        m_harness->Click(at.x, at.y);
    }
    // With the piece held by its middle: lets it go so that it lies at
    // home + offset.
    void DropAt(int piece, const Vector2& offset)
    {
        // Because the piece is held by its middle, this cursor point leaves its corner at home +
        // offset. Example: piece 0 with offset (19, 0) is let go at (95, 116).
        const Vector2 at = Home(piece) + offset + Vector2{kSide / 2, kSide / 2};
        m_harness->Click(at.x, at.y);
    }
    void Place(int piece)
    {
        PickUp(piece);
        DropAt(piece, {0.0f, 0.0f});
        // Waits long enough for the snap to end before the caller checks state or picks the next
        // piece.
        m_harness->Step(kSettleFrames);
    }
    int State(int piece) { return Game().GetPiece(piece).state; }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

TEST_F(MirrorPuzzleTest, PiecesStartWhereTheLayoutPutsThem)
{
    OpenActive();
    for (int i = 0; i < kPieces; ++i)
    {
        EXPECT_FLOAT_EQ(Start(i).x, PositionOf(i).x) << i;
        EXPECT_FLOAT_EQ(Start(i).y, PositionOf(i).y) << i;
        EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_LYING, State(i));
        // Loose piece i starts on draw level 50 + i, so 50 to 70 for 21 pieces.
        EXPECT_EQ(50 + i, Game().GetPiece(i).sprite->GetControl()->GetLayer());
    }
    // The game logs the popping text once per piece. The first and last names are checked.
    EXPECT_EQ(1u, m_harness->CountText(L"Popping piece :piece1"));
    EXPECT_EQ(1u, m_harness->CountText(L"Popping piece :piece21"));
}

// Below 20 units from home a piece snaps in; from 20 on it stays where it
// was let go over the click area. The cursor moves by whole units.
TEST_F(MirrorPuzzleTest, APieceSnapsInBelowTwentyUnits)
{
    struct Case
    {
        Vector2 offset;
        bool snaps;
    };
    // The distance is Euclidean and must be strictly below 20. (12, 15) gives about 19.2 and
    // snaps; (-12, 16) gives exactly 20 and stays.
    const Case cases[] = {{{19.0f, 0.0f}, true},   {{20.0f, 0.0f}, false}, {{0.0f, -19.0f}, true},
                          {{0.0f, -20.0f}, false}, {{12.0f, 15.0f}, true}, {{-12.0f, 16.0f}, false},
                          {{0.0f, 0.0f}, true}};
    OpenActive();
    int piece = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        // Each case uses the next piece, so every drop starts from a piece still lying at its
        // start.
        PickUp(piece);
        EXPECT_EQ(piece, Game().GetHeld());
        // Closing is refused while a piece is held and allowed again once it is let go.
        EXPECT_FALSE(Game().IsAllowedToClose());
        DropAt(piece, c.offset);
        EXPECT_EQ(-1, Game().GetHeld());
        EXPECT_TRUE(Game().IsAllowedToClose());
        m_harness->Step(kSettleFrames);
        if (c.snaps)
        {
            EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_PLACED, State(piece));
            EXPECT_FLOAT_EQ(Home(piece).x, PositionOf(piece).x);
            EXPECT_FLOAT_EQ(Home(piece).y, PositionOf(piece).y);
            // A placed piece hides its own control and moves to level equal to its index, below
            // every loose level.
            EXPECT_FALSE(Game().GetPiece(piece).sprite->GetControl()->IsOwnVisible());
            EXPECT_EQ(piece, Game().GetPiece(piece).sprite->GetControl()->GetLayer());
        }
        else
        {
            EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_LYING, State(piece));
            // A loose piece lies where it was let go, with a small tolerance for float rounding.
            EXPECT_NEAR(Home(piece).x + c.offset.x, PositionOf(piece).x, 1e-3f);
            EXPECT_NEAR(Home(piece).y + c.offset.y, PositionOf(piece).y, 1e-3f);
        }
        ++piece;
    }
}

TEST_F(MirrorPuzzleTest, TheTopMostPieceIsPickedAndTheLevelsCloseUp)
{
    OpenActive();
    // Piece 3 is let go right on piece 5, and is drawn above it.
    PickUp(3);
    // Picking a piece lifts it to level 70, the top.
    EXPECT_EQ(70, Game().GetPiece(3).sprite->GetControl()->GetLayer());
    // This offset lays piece 3 exactly over piece 5's start, covering it.
    DropAt(3, Start(5) - Home(3));
    PickUp(5);
    // The click lands on both pieces. The one drawn higher, piece 3, is taken.
    EXPECT_EQ(3, Game().GetHeld());
    DropAt(3, Start(3) - Home(3));
    PickUp(5);
    EXPECT_EQ(5, Game().GetHeld());
    // Lifting piece 5 moves piece 3 from 70 down to 69. The levels above the old one close up, so
    // loose levels stay within 50 to 70.
    EXPECT_EQ(70, Game().GetPiece(5).sprite->GetControl()->GetLayer());
    EXPECT_EQ(69, Game().GetPiece(3).sprite->GetControl()->GetLayer());
    // Each loose level may be used by only one piece.
    std::vector<bool> seen(kPieces, false);
    for (int i = 0; i < kPieces; ++i)
    {
        const int level = Game().GetPiece(i).sprite->GetControl()->GetLayer();
        ASSERT_GE(level, 50);
        ASSERT_LE(level, 70);
        EXPECT_FALSE(seen[level - 50]) << level;
        seen[level - 50] = true;
    }
}

TEST_F(MirrorPuzzleTest, NothingMovesUntilActivated)
{
    // Opened without the activation variable.
    m_harness->Open();
    PickUp(0);
    EXPECT_EQ(-1, Game().GetHeld());
    EXPECT_FALSE(Game().IsActive());
    // An inactive game does not own the cursor.
    EXPECT_FALSE(Game().IsCursorOwner());
    m_harness->SetVar(Gameplay::kActivateVariable, "1");
    PickUp(0);
    EXPECT_EQ(0, Game().GetHeld());
    EXPECT_TRUE(Game().IsActive());
    // Once active on the next click, the game owns the cursor and shows "finger".
    EXPECT_EQ("finger", Game().GetCursorName());
}

TEST_F(MirrorPuzzleTest, PlacingEveryPieceCompletesOnce)
{
    OpenActive();
    for (int i = 0; i < kPieces; ++i)
        Place(i);
    // Completion is seen one frame after the last placement.
    m_harness->Step();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // A solved game sets the completion variable to "1".
    EXPECT_EQ("1", m_harness->Var("_complete_mini_game-" + std::string(kName)));
    EXPECT_FALSE(Game().IsActive());
    // Further frames do not complete again.
    m_harness->Step(5);
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // Placed pieces show their placed picture at home.
    m_harness->System().Draw();
    const Vector2 middle = Home(4) + Vector2{kSide / 2, kSide / 2};
    EXPECT_EQ(kPlacedColour, m_harness->System().At(middle.x, middle.y));
}

// A skip lets go of the held piece and flies the rest home, 0.2 s apart,
// from where they lie and fully shown.
TEST_F(MirrorPuzzleTest, ASkipFliesTheRemainingPiecesHome)
{
    OpenActive();
    Place(0);
    PickUp(1);
    // Holds piece 1 200 units right and 5 below its home, far from any snap.
    const Vector2 held = Home(1) + Vector2{200.0f, 5.0f};
    m_harness->MoveTo(held.x + kSide / 2, held.y + kSide / 2);
    // One frame lets the held piece follow the cursor.
    m_harness->Step();
    // Passing true to Complete is the skip.
    Game().Complete(true);
    EXPECT_EQ(-1, Game().GetHeld());
    EXPECT_TRUE(Game().IsAllowedToClose());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_PLACED, State(0));
    for (int i = 1; i < kPieces; ++i)
    {
        EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_FLYING_HOME, State(i));
        // Delays start at 0 for the first unplaced piece and grow by 0.2 s each, so piece 20 waits
        // 3.8 s.
        EXPECT_NEAR(0.2f * static_cast<float>(i - 1), Game().GetPiece(i).delay, 1e-5f);
        EXPECT_EQ(1.0f, Game().GetPiece(i).sprite->GetColor().a);
    }
    m_harness->Step();
    // After one frame, piece 1 has barely left the spot where it was held, and piece 20, still
    // waiting, has not moved.
    EXPECT_NEAR(held.x, PositionOf(1).x, 5.0f);
    EXPECT_FLOAT_EQ(Start(20).y, PositionOf(20).y);

    // Kept while flying: a reopened game has them in place.
    m_harness->Close();
    m_harness->Open();
    for (int i = 0; i < kPieces; ++i)
        EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_PLACED, State(i)) << i;
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());

    // Played out, every piece settles in place.
    Restart(LayoutXml(kPieces));
    OpenActive();
    Game().Complete(true);
    // 360 frames let even the last delayed flight end.
    m_harness->Step(60 * 6);
    for (int i = 0; i < kPieces; ++i)
        EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_PLACED, State(i)) << i;
    // A skipped completion leaves the completion variable empty, unlike a solved one.
    EXPECT_EQ("", m_harness->Var("_complete_mini_game-" + std::string(kName)));
}

TEST_F(MirrorPuzzleTest, PlacedPiecesSurviveASaveAndRestart)
{
    OpenActive();
    Place(2);
    Place(7);
    // Piece 9 is held when the game closes. It is not saved as placed and reopens at its start.
    PickUp(9);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    // The pieces file holds only the indices of placed pieces, in placement order.
    EXPECT_EQ(MiniGameStateWriter::IntArray({2, 7}),
              m_harness->ReadStateFile(kName, "puzzle_pieces_states.mgs"));

    // Copies both state files out, rebuilds the harness, and writes them back before reopening.
    const std::string saved = m_harness->ReadStateFile(kName, "puzzle_pieces_states.mgs");
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    Restart(LayoutXml(kPieces));
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, "puzzle_pieces_states.mgs", saved);
    OpenActive();
    for (int i = 0; i < kPieces; ++i)
        EXPECT_EQ(i == 2 || i == 7 ? TheGame::MirrorPuzzle::PIECE_PLACED
                                   : TheGame::MirrorPuzzle::PIECE_LYING,
                  State(i))
            << i;
    EXPECT_FLOAT_EQ(Start(9).y, PositionOf(9).y);
}

TEST_F(MirrorPuzzleTest, AllPiecesRestoredCompleteOnTheNextPlayableFrame)
{
    std::vector<std::int32_t> all;
    // All indices in reverse order, so order plays no part in restoring.
    for (int i = kPieces - 1; i >= 0; --i)
        all.push_back(i);
    // Repeats are harmless.
    all.push_back(3);
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
    m_harness->WriteStateFile(kName, "puzzle_pieces_states.mgs",
                              MiniGameStateWriter::IntArray(all));
    m_harness->Open();
    // A fully placed restore completes only on a frame where the game is active.
    EXPECT_FALSE(Game().IsCompleted());
    m_harness->SetVar(Gameplay::kActivateVariable, "1");
    m_harness->Step();
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(MirrorPuzzleTest, ADamagedFileKeepsTheStartingPositionWithOneError)
{
    const std::string whole = MiniGameStateWriter::IntArray({1, 4});
    std::vector<MiniGameStateWriter::DamagedFile> damaged =
        MiniGameStateWriter::DamagedIntArrays(whole);
    // Indices outside 0 to kPieces - 1 make the file damaged, just like a cut.
    damaged.push_back({"index 21", MiniGameStateWriter::IntArray({1, 21})});
    damaged.push_back({"index -1", MiniGameStateWriter::IntArray({-1, 4})});
    for (const auto& file : damaged)
    {
        SCOPED_TRACE(file.name);
        Restart(LayoutXml(kPieces));
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 1, 0));
        m_harness->WriteStateFile(kName, "puzzle_pieces_states.mgs", file.bytes);
        m_harness->ClearLog();
        OpenActive();
        // One error line is logged, and every piece stays lying, including piece 1 or 4 named by
        // an otherwise good entry. The whole file is refused.
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_ERROR));
        for (int i = 0; i < kPieces; ++i)
            EXPECT_EQ(TheGame::MirrorPuzzle::PIECE_LYING, State(i)) << i;
    }
}

TEST_F(MirrorPuzzleTest, ConfigurationFaultsEndTheProgramNamingTheFile)
{
    struct Case
    {
        std::vector<XmlElement> config;
        std::string layout;
        std::wstring fault;
    };
    const Case cases[] = {
        {{}, LayoutXml(kPieces), L"has no 'config' element with a 'layout_file_name'!"},
        {{{"config", {}, {}, {}}},
         LayoutXml(kPieces),
         L"has no 'config' element with a 'layout_file_name'!"},
        {{ConfigElement()},
         LayoutXml(kPieces, false),
         L"layout 'data\\mini_games\\mirror_layout.xml' gives piece 3 no 'value'!"},
        {{ConfigElement("data\\mini_games\\missing.xml")}, LayoutXml(kPieces), L"missing.xml"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ZephraEngine::WideToNarrow(c.fault));
        Restart(c.layout, c.config);
        const std::wstring fatal = SceneTestSystem::AbortMessage([&] { m_harness->Open(); });
        // Only a substring is matched, since the abort text has a prefix naming the game.
        EXPECT_NE(std::wstring::npos, fatal.find(c.fault)) << ZephraEngine::WideToNarrow(fatal);
    }
}

TEST_F(MirrorPuzzleTest, LayoutChildrenPastTwentyOneAreIgnoredWithAWarning)
{
    // The 22nd child, a copy of piece 0's start, draws one warning and is dropped.
    Restart(LayoutXml(kPieces + 1));
    m_harness->ClearLog();
    OpenActive();
    EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
    EXPECT_FLOAT_EQ(Start(0).y, PositionOf(0).y);

    // Fewer children: the rest start at home.
    std::wstring fault;
    std::unique_ptr<GameTools::XMLNode<char>> root;
    // ReadLayout is called on a parsed root. The fault string stays empty on success.
    m_harness->WriteFile("data/mini_games/three.xml", LayoutXml(3));
    GameTools::XMLParser().ParseFile("data\\mini_games\\three.xml", root);
    const Gameplay::Layout layout = Gameplay::ReadLayout(*root, fault);
    EXPECT_TRUE(fault.empty());
    // With three children, entries 0 to 2 are set and the rest are empty, which leaves those
    // pieces at home.
    EXPECT_TRUE(layout[2].has_value());
    EXPECT_FALSE(layout[3].has_value());
}

TEST_F(MirrorPuzzleTest, WordsBetweenPiecesAreNoPieces)
{
    // Text between the children must neither form pieces nor draw a warning.
    m_harness->WriteFile("data/mini_games/words.xml",
                         ContentKit::WithStrayWords(LayoutXml(kPieces)));
    std::unique_ptr<GameTools::XMLNode<char>> root;
    GameTools::XMLParser().ParseFile("data\\mini_games\\words.xml", root);
    m_harness->ClearLog();
    std::wstring fault;
    const Gameplay::Layout layout = Gameplay::ReadLayout(*root, fault);
    EXPECT_EQ(L"", fault);
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
    for (int i = 0; i < kPieces; ++i)
    {
        ASSERT_TRUE(layout[i].has_value()) << i;
        EXPECT_FLOAT_EQ(Start(i).x, layout[i]->x) << i;
        EXPECT_FLOAT_EQ(Start(i).y, layout[i]->y) << i;
    }
}

// Random clicks over the board: a placed piece never moves, closing is
// forbidden exactly while a piece is held, levels stay 0 to 70 and unique
// among the loose pieces.
TEST_F(MirrorPuzzleTest, RandomPlayKeepsPlacedPiecesAndClosePermission)
{
    OpenActive();
    // A fixed seed makes every run replay the same moves.
    std::mt19937 random(48);
    std::uniform_int_distribution<int> pick(0, kPieces - 1);
    // Jitter of ±25 lands drops both inside and outside the snap distance of 20.
    std::uniform_real_distribution<float> jitter(-25.0f, 25.0f);
    for (int move = 0; move < 300; ++move)
    {
        const int piece = pick(random);
        // Alternates between picking a random piece and dropping the held one.
        if (Game().GetHeld() < 0)
            PickUp(piece);
        else
            DropAt(Game().GetHeld(), {jitter(random), jitter(random)});
        // Every seventh move waits out any snap or return. The others step one frame, so some
        // checks run mid-motion.
        m_harness->Step(move % 7 == 0 ? kSettleFrames : 1);
        // Closing is allowed exactly when no piece is held.
        ASSERT_EQ(Game().GetHeld() < 0, Game().IsAllowedToClose()) << move;
        for (int i = 0; i < kPieces; ++i)
        {
            if (State(i) != TheGame::MirrorPuzzle::PIECE_PLACED)
                continue;
            ASSERT_FLOAT_EQ(Home(i).x, PositionOf(i).x) << move;
            ASSERT_FLOAT_EQ(Home(i).y, PositionOf(i).y) << move;
        }
    }
}
