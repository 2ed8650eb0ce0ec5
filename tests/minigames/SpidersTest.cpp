/*
 * Tests the spiders minigame, in which tongs on a turning ring take rocks from and put rocks into
 * turning baskets. First it tests the bare rules on a Board: turns, take and put, the arranged
 * check, rock accounting, and the blob that WriteBoard writes and ReadBoard checks. Then it tests
 * Gameplay through a MiniGameHarness loaded with two models, one flat shader per rock and the
 * scene's layers. Press hovers, holds and releases over three frames, and Step updates shaders,
 * render lists and scene layers after the game, each frame. The phase after every action is
 * checked, and Spiders.mgs with base_info.mgs carries the state across a save and a restart.
 */
#include "game/minigames/Spiders.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/ModelManager.h"
#include "engine/resources/ShaderManager.h"
#include "game/minigames/SpidersState.h"
#include "quests/MiniGameBase.h"
#include "scenes/SceneLayer.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/ScenePlayer.h"
#include "tests/support/ModelFiles.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/SpidersContent.h"
#include "tests/support/resources/GuiPictures.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using namespace TheGame::Spiders;
using SpidersContent::Blob;

namespace
{

constexpr const char* kName = "doors";
// A quarter of a second and one frame.
constexpr int kQuarter = 16;
// Longer than the slowest move: 10 frames at 20 a second.
constexpr int kMoveFrames = 40;

// The start board with every basket place holding its table solution rock; slot modes stay as
// StartBoard sets them.
Board Solved()
{
    Board board = StartBoard();
    for (std::int32_t b = 0; b < kBaskets; ++b)
        for (std::int32_t k = 0; k < kPlaces; ++k)
            board.baskets[b].slots[k].rock = kBasketTable[b].places[k].solution;
    return board;
}

// The solution with the front rock of the right basket held by the tongs
// facing it.
Blob OneRockHeld()
{
    // Blob with every place holding its solution, except that basket 0's front place is emptied
    // and basket 0's tongs fields say holding; one put at basket 0 then solves it.
    Blob blob;
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < 5; ++k)
            blob.baskets[b].rocks[k] = kBasketTable[b].places[k].solution;
    blob.baskets[0].modes[0] = kEmptied;
    blob.baskets[0].tongsState = kHolding;
    blob.baskets[0].tongsRock = 0;
    return blob;
}

// Blobs of the right length holding a position the game cannot have.
std::vector<std::pair<std::string, std::string>> InvalidBlobs()
{
    std::vector<std::pair<std::string, std::string>> blobs;
    // Each entry starts from OneRockHeld, changes one field and keeps the serialized bytes, so
    // every blob has the full length and a single fault.
    auto field = [&blobs](const std::string& name, auto change)
    {
        Blob blob = OneRockHeld();
        change(blob);
        blobs.emplace_back(name, SpidersContent::BlobBytes(blob));
    };
    field("tongs rotation 3", [](Blob& b) { b.tongsRotation = 3; });
    field("tongs rotation -1", [](Blob& b) { b.tongsRotation = -1; });
    field("tongs state 0", [](Blob& b) { b.baskets[1].tongsState = 0; });
    field("tongs state 4", [](Blob& b) { b.baskets[1].tongsState = 4; });
    field("tongs rock 15", [](Blob& b) { b.baskets[1].tongsRock = 15; });
    field("tongs rock -2", [](Blob& b) { b.baskets[1].tongsRock = -2; });
    field("holding no rock", [](Blob& b) { b.baskets[0].tongsRock = -1; });
    field("basket rotation 5", [](Blob& b) { b.baskets[2].rotation = 5; });
    field("basket rotation -1", [](Blob& b) { b.baskets[2].rotation = -1; });
    field("slot mode 3", [](Blob& b) { b.baskets[2].modes[1] = 3; });
    field("slot mode -1", [](Blob& b) { b.baskets[2].modes[1] = -1; });
    field("slot rock 15", [](Blob& b) { b.baskets[2].rocks[1] = 15; });
    field("slot rock -1", [](Blob& b) { b.baskets[0].rocks[0] = -1; });
    field("a rock twice", [](Blob& b) { b.baskets[2].rocks[1] = 12; });
    // kFilled on the emptied place while the tongs still hold a rock counts that rock twice.
    field("held and in a place", [](Blob& b) { b.baskets[0].modes[0] = kFilled; });
    // Unsolvable as well: fifteen places and fourteen rocks.
    field("a rock lost", [](Blob& b) { b.baskets[0].tongsState = kEmpty; });
    return blobs;
}

TEST(SpidersRules, ReadRefusesWhatTheGameCannotHave)
{
    // whole is the valid blob; every shorter prefix, from 0 bytes up, and one extra byte join the
    // invalid blobs.
    const std::string whole = SpidersContent::BlobBytes(OneRockHeld());
    std::vector<std::pair<std::string, std::string>> blobs = InvalidBlobs();
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        blobs.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    blobs.emplace_back("one more byte", whole + std::string(1, '\0'));
    // The board to read into is turned first, so a refused read that reset it to the start board
    // would show as a change.
    Board turned = StartBoard();
    TurnTongs(turned);
    TurnBasket(turned.baskets[1]);
    const std::vector<std::uint8_t> before = WriteBoard(turned);
    for (const auto& [name, bytes] : blobs)
    {
        Board board = turned;
        EXPECT_FALSE(ReadBoard({bytes.begin(), bytes.end()}, board)) << name;
        // A refused read must leave the board as it was, byte for byte.
        EXPECT_EQ(before, WriteBoard(board)) << name;
    }
    Board read = turned;
    // The valid blob reads and writes back to the same bytes.
    ASSERT_TRUE(ReadBoard({whole.begin(), whole.end()}, read));
    EXPECT_EQ(std::vector<std::uint8_t>(whole.begin(), whole.end()), WriteBoard(read));
}

TEST(SpidersRules, ArrangedTest)
{
    struct Case
    {
        const char* name;
        Board board;
        bool arranged;
    };
    // emptied keeps the right rocks but has one place emptied, so it is not arranged; swapped
    // exchanges two rocks between baskets; fading uses kSkipFading, which still counts as
    // arranged; turned shows that basket and tongs rotation do not matter.
    Board emptied = Solved();
    // The emptied place still names its old, right rock.
    emptied.baskets[1].slots[2].mode = kEmptied;
    Board swapped = Solved();
    std::swap(swapped.baskets[0].slots[1].rock, swapped.baskets[2].slots[3].rock);
    Board fading = Solved();
    fading.baskets[2].slots[4].mode = kSkipFading;
    Board turned = Solved();
    TurnBasket(turned.baskets[0]);
    TurnTongs(turned);
    const Case cases[] = {
        {"start", StartBoard(), false}, {"solved", Solved(), true}, {"emptied", emptied, false},
        {"swapped", swapped, false},    {"fading", fading, true},   {"turned", turned, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.arranged, IsArranged(c.board)) << c.name;
}

TEST(SpidersRules, TakeAndPutAtTheFront)
{
    Board board = StartBoard();
    TurnBasket(board.baskets[1]); // slot 4 to the front
    ASSERT_EQ(4, FrontSlot(board.baskets[1]));
    TurnTongs(board); // tongs 0 faces basket 1
    ASSERT_EQ(0, FacingTongs(board, 1));
    EXPECT_EQ(1, board.tongs[0].pose);

    // On a take, the facing tongs gets rock 8, and the front place becomes kEmptied but still
    // names rock 8.
    EXPECT_EQ(Action::kTake, TakeOrPut(board, 1));
    EXPECT_EQ(kHolding, board.tongs[0].state);
    EXPECT_EQ(8, board.tongs[0].heldRock);
    EXPECT_EQ(kEmptied, board.baskets[1].slots[4].mode);
    EXPECT_EQ(8, board.baskets[1].slots[4].rock);

    TurnBasket(board.baskets[1]); // a filled place in front
    // A refused put is checked by bytes: the board must not change at all.
    const Board before = board;
    EXPECT_EQ(Action::kCantPut, TakeOrPut(board, 1));
    EXPECT_EQ(WriteBoard(before), WriteBoard(board));

    // Four more turns make five in all, a full circle that brings slot 4 back to the front.
    for (int i = 0; i < 4; ++i)
        TurnBasket(board.baskets[1]);
    EXPECT_EQ(Action::kPut, TakeOrPut(board, 1));
    EXPECT_EQ(kEmpty, board.tongs[0].state);
    EXPECT_EQ(kFilled, board.baskets[1].slots[4].mode);

    EXPECT_EQ(Action::kTake, TakeOrPut(board, 1));
    TurnTongs(board); // empty tongs 2 faces the emptied place
    // Empty tongs facing an emptied place give kCantGet and are left in kMissed, with every rock
    // still accounted for.
    EXPECT_EQ(Action::kCantGet, TakeOrPut(board, 1));
    EXPECT_EQ(kMissed, board.tongs[2].state);
    EXPECT_TRUE(RocksAccounted(board));
}

TEST(SpidersRules, RandomPlayKeepsEveryRockOnceAndRoundTrips)
{
    std::mt19937 random(116);
    Board board = StartBoard();
    for (int move = 0; move < 5000; ++move)
    {
        // choice 0-2 takes or puts at basket choice, 3-5 turns basket choice % 3, and 6 turns the
        // tongs ring.
        const int choice = static_cast<int>(random() % 7);
        const std::int32_t basket = choice % 3;
        if (choice == 6)
        {
            const Board before = board;
            TurnTongs(board);
            // Three ring turns give the same bytes again, so the ring has three poses; five basket
            // turns do the same for a basket's five places.
            Board thrice = board;
            TurnTongs(thrice);
            TurnTongs(thrice);
            ASSERT_EQ(WriteBoard(before), WriteBoard(thrice));
        }
        else if (choice >= 3)
        {
            const Board before = board;
            TurnBasket(board.baskets[basket]);
            Board five = board;
            for (int i = 0; i < 4; ++i)
                TurnBasket(five.baskets[basket]);
            ASSERT_EQ(WriteBoard(before), WriteBoard(five));
        }
        else
        {
            TakeOrPut(board, basket);
            // A missed grab ends before play goes on.
            for (Tongs& tongs : board.tongs)
                if (tongs.state == kMissed)
                    tongs.state = kEmpty;
        }
        ASSERT_TRUE(RocksAccounted(board)) << "move " << move;
        for (std::int32_t b = 0; b < kBaskets; ++b)
        {
            // After every move, the tongs facing a basket has that basket as its pose, and the
            // front slot sits at position 0.
            ASSERT_EQ(b, board.tongs[FacingTongs(board, b)].pose);
            ASSERT_EQ(0, board.baskets[b].slots[FrontSlot(board.baskets[b])].position);
        }
        const std::vector<std::uint8_t> blob = WriteBoard(board);
        ASSERT_EQ(kBlobSize, blob.size());
        Board read = StartBoard();
        ASSERT_TRUE(ReadBoard(blob, read));
        ASSERT_EQ(blob, WriteBoard(read));
        // Poses are compared apart from the bytes, so reading must rebuild them from what the blob
        // holds.
        for (std::int32_t i = 0; i < kTongsCount; ++i)
            ASSERT_EQ(board.tongs[i].pose, read.tongs[i].pose);
    }
}

class SpidersGameplay : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    // type picks the entry's type name, and sounds registers the four action sounds so Plays can
    // count them; the scene layers are added before Prepare so Open can find them.
    void Restart(const char* type = "doors_minigame", bool sounds = false)
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        if (sounds)
            m_harness->EnableSounds({Gameplay::kGetSound, Gameplay::kCantGetSound,
                                     Gameplay::kPutSound, Gameplay::kCantPutSound});
        SceneTestSystem& system = m_harness->System();
        const TempDir& folder = system.Gui().Gui().Resources().Folder();
        WriteZemlfWithShader(folder, "models/rock_place",
                             MakeZemlf(SpidersContent::MovingQuad(SpidersContent::kPlaceFrames)));
        WriteZemlfWithShader(folder, "models/rock_tongs",
                             MakeZemlf(SpidersContent::MovingQuad(SpidersContent::kTongsFrames)));
        system.Keeper().AddModel(SpidersContent::kPlaceModel,
                                 ZephraEngine::Model::Load("models\\rock_place.zml", 0, false));
        system.Keeper().AddModel(SpidersContent::kTongsModel,
                                 ZephraEngine::Model::Load("models\\rock_tongs.zml", 0, false));
        // Registers a flat-coloured net with the given colours and stores the shader made from it
        // in the keeper under name.
        auto shader = [&system](const std::string& name, const std::vector<std::uint32_t>& colours)
        {
            ZephraEngine::ShaderManager& shaders = *ZephraEngine::ShaderManager::instance;
            const ZephraEngine::ShaderDescriptor description =
                RegisterFlatNet(shaders.GetTextureManager(), name, colours);
            system.Keeper().AddShader(name, shaders.CreateShader(description, 0, true, false));
        };
        for (int rock = 0; rock < kRocks; ++rock)
        {
            const auto colours = SpidersContent::RockColours(rock);
            shader(SpidersContent::kRockShaders[rock], {colours.begin(), colours.end()});
        }
        shader(SpidersContent::kTongsShader, SpidersContent::TongsColours());
        shader(SpidersContent::kGlowShader, SpidersContent::GlowColours());
        for (const auto& [path, attributes] : SpidersContent::Layers())
            m_harness->AddLayer(path, attributes);
        m_harness->Prepare(kName, type);
    }
    void Open()
    {
        // The abort text is "(no abort)" when Open returns normally, so this asserts that the game
        // opened and exists.
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        ASSERT_NE(nullptr, m_harness->Game());
    }
    void OpenWith(const std::string& own, bool completed = false)
    {
        // Both files are written before Open so the game restores from them; completed sets the
        // first base_info flag, and every call sets the second.
        m_harness->WriteStateFile(kName, "Spiders.mgs", own);
        m_harness->WriteStateFile(kName, "base_info.mgs",
                                  MiniGameStateWriter::BaseInfo(completed, true, false));
        Open();
    }
    void Start()
    {
        // Only the exact value "start" starts play; the opening test shows that "star" leaves the
        // game waiting.
        m_harness->SetVar(Gameplay::kStartVariable, "start");
        Step();
        ASSERT_EQ(Gameplay::kPlaying, Game().GetPhase());
    }
    // Frames with the shaders, models and the scene's layers stepped after
    // the game, as the engine's frame and the game's drawing do.
    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
        {
            m_harness->Step();
            ZephraEngine::ShaderManager::instance->Update();
            m_harness->System().Gui().Gui().Models().BuildRenderLists();
            // After Close there is no game, so only the harness and engine parts are stepped.
            if (m_harness->Game() != nullptr)
                m_harness->Game()->GetContext().scenePlayer->GetLayers().Update();
        }
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    const Board& State() { return Game().GetBoard(); }
    // -1: the tongs ring; kind 0: turn basket b; kind 1: take or put at b.
    // The cursor rests a frame first, so the scene knows what is under it;
    // the move happens in the second of three frames.
    void Press(int kind, int basket)
    {
        // ClickPoint gives the screen point for this kind and basket.
        const auto [x, y] = SpidersContent::ClickPoint(kind, basket);
        m_harness->MoveTo(x, y);
        Step();
        m_harness->Hold(true);
        Step();
        m_harness->Hold(false);
        Step();
    }
    // The model animation, whose frame ranges move a layer between positions.
    static ZephraEngine::AnimationControl& Frames(const SceneTools::SceneLayer* layer)
    {
        return *layer->GetSprite()->GetModelAnimation();
    }
    // The sprite animation, whose frame picks a look: 1 for a place holding its right rock, 0
    // otherwise.
    static ZephraEngine::AnimationControl& Look(const SceneTools::SceneLayer* layer)
    {
        return *layer->GetSprite()->GetAnimation();
    }
    static float Alpha(const SceneTools::SceneLayer* layer)
    {
        return layer->GetSprite()->GetColor().a;
    }
    // Tongs layers use 10 frames per pose over 30, so pose 2 rests on frame 20. Basket place
    // layers use 5 frames per position over 25, so position 4 rests on frame 20, the start of
    // range 4, {20, 25}.
    void ExpectAtRest()
    {
        for (const Tongs& tongs : State().tongs)
        {
            for (const SceneTools::SceneLayer* layer :
                 {tongs.tongsLayer, tongs.glowLayer, tongs.rockLayer})
            {
                EXPECT_FALSE(Frames(layer).playing);
                // A turn from the last pose ends on the frame after it.
                EXPECT_EQ(10u * static_cast<std::uint32_t>(tongs.pose),
                          Frames(layer).currentFrame % 30u);
            }
        }
        for (std::int32_t b = 0; b < kBaskets; ++b)
        {
            for (const BasketSlot& slot : State().baskets[b].slots)
            {
                EXPECT_FALSE(Frames(slot.layer).playing);
                EXPECT_EQ(5u * static_cast<std::uint32_t>(slot.position),
                          Frames(slot.layer).currentFrame % 25u);
                EXPECT_EQ(IsRightRock(b, slot.rock) ? 1u : 0u, Look(slot.layer).currentFrame);
            }
        }
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

TEST_F(SpidersGameplay, OpensAtRestAndWaitsForTheStartVariable)
{
    Open();
    EXPECT_EQ(1u, m_harness->CountText(L"Doors minigame constructor says you: Hi!"));
    EXPECT_EQ(0u, m_harness->CountLines(3));
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_FALSE(Game().IsActive());
    // Opening plays nothing: the board bytes equal the start board and every layer rests.
    EXPECT_EQ(WriteBoard(StartBoard()), WriteBoard(State()));
    const auto& ranges = Frames(State().baskets[2].slots[3].layer).GetRanges();
    EXPECT_EQ((std::pair<std::uint32_t, std::uint32_t>{20, 25}), ranges.at(4));
    EXPECT_EQ((std::pair<std::uint32_t, std::uint32_t>{20, 30}),
              Frames(State().tongs[1].glowLayer).GetRanges().at(2));
    ExpectAtRest();

    m_harness->SetVar(Gameplay::kStartVariable, "star");
    Step(3);
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    Start();
    EXPECT_TRUE(Game().IsActive());
    // The activation message is logged once.
    EXPECT_EQ(1u, m_harness->CountText(L"mn_rocks minigame: now activated from Refresh"));
}

TEST_F(SpidersGameplay, BothNamesMakeTheGame)
{
    Restart("spiders_minigame");
    Open();
    EXPECT_EQ(1u, m_harness->CountText(L"Doors minigame constructor says you: Hi!"));
    m_harness->Close();
    EXPECT_EQ(1u, m_harness->CountText(L"mn_rocks minigame: destructor"));
}

TEST_F(SpidersGameplay, MissingLayerEndsNamingIt)
{
    // These layers are added on top of the prepared ones, and opening then aborts with a message
    // naming 'tongs_3'.
    m_harness->AddLayers({"tongs_2", "glow_tongs_2", "rock_tongs_2"});
    m_harness->Prepare(kName, "doors_minigame");
    const std::wstring message = SceneTestSystem::AbortMessage([this] { m_harness->Open(); });
    EXPECT_NE(std::wstring::npos, message.find(L"'tongs_3'")) << message;
}

TEST_F(SpidersGameplay, TurnsPlayTheirRangesAndWaitForThem)
{
    Open();
    Start();
    // One ring turn gives rotation 1; tongs 2 ends at pose 0 and plays range 2 on its layers.
    Press(-1, 0);
    EXPECT_EQ(Gameplay::kTongsTurning, Game().GetPhase());
    EXPECT_EQ(1, State().tongsRotation);
    const Tongs& last = State().tongs[2];
    EXPECT_EQ(0, last.pose);
    EXPECT_TRUE(Frames(last.rockLayer).playing);
    EXPECT_EQ(2u, Frames(last.rockLayer).rangeId);
    // Clicks mid-turn are not moves.
    Press(0, 0);
    EXPECT_EQ(0, State().baskets[0].rotation);
    // After kMoveFrames, the turn has ended on frame 30, the end of range 2, {20, 30}.
    Step(kMoveFrames);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_EQ(30u, Frames(last.tongsLayer).currentFrame);

    // Basket 2 turns once: slot 4 comes to the front and plays range 4, and slot 1 rests on frame
    // 10, five frames per position.
    Press(0, 2);
    EXPECT_EQ(Gameplay::kBasketTurning, Game().GetPhase());
    const Basket& left = State().baskets[2];
    EXPECT_EQ(1, left.rotation);
    EXPECT_EQ(4, FrontSlot(left));
    EXPECT_TRUE(Frames(left.slots[4].layer).playing);
    EXPECT_EQ(4u, Frames(left.slots[4].layer).rangeId);
    Step(kMoveFrames);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_EQ(10u, Frames(left.slots[1].layer).currentFrame);
}

TEST_F(SpidersGameplay, TakePutAndTheLocks)
{
    Restart("doors_minigame", true);
    Open();
    Start();
    Press(1, 0); // tongs 0 takes silver 1 from the right basket
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kGetSound));
    EXPECT_EQ(Gameplay::kTaking, Game().GetPhase());
    EXPECT_EQ(0, Game().GetBusyTongs());
    EXPECT_EQ(10, State().tongs[0].heldRock);
    EXPECT_EQ(kEmptied, State().baskets[0].slots[0].mode);
    // After a quarter second, the place's rock has faded out and the tongs' rock has faded in; the
    // tongs and glow layers show their holding looks.
    Step(kQuarter);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_FLOAT_EQ(0.0f, Alpha(State().baskets[0].slots[0].layer));
    EXPECT_FLOAT_EQ(1.0f, Alpha(State().tongs[0].rockLayer));
    EXPECT_EQ(1u, Look(State().tongs[0].tongsLayer).currentFrame);
    EXPECT_EQ(3u, Look(State().tongs[0].glowLayer).currentFrame);

    // Holding, in front of a filled place: nothing moves.
    Press(0, 0);
    Step(kMoveFrames);
    const std::vector<std::uint8_t> before = WriteBoard(State());
    // A put at a filled place is refused: the phase stays kPlaying, the bytes do not change, and
    // the can't-put sound plays once.
    Press(1, 0);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_EQ(before, WriteBoard(State()));
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kCantPutSound));

    // Empty tongs in front of the emptied place: half a second locked.
    for (int i = 0; i < 4; ++i)
    {
        Press(0, 0);
        Step(kMoveFrames);
    }
    Press(-1, 0);
    Step(kMoveFrames);
    ASSERT_EQ(2, FacingTongs(State(), 0));
    Press(1, 0);
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kCantGetSound));
    EXPECT_EQ(Gameplay::kMissedGrab, Game().GetPhase());
    EXPECT_EQ(kMissed, State().tongs[2].state);
    // Input is locked during the missed grab, so this press does not turn basket 1.
    Press(0, 1); // locked
    EXPECT_EQ(0, State().baskets[1].rotation);
    // Together with the frames Press already stepped, these reach the return phase, with the tongs
    // empty again.
    Step(kQuarter - 2);
    EXPECT_EQ(Gameplay::kMissedBack, Game().GetPhase());
    EXPECT_EQ(kEmpty, State().tongs[2].state);
    Step(kQuarter);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());

    // Tongs 0, still holding, now faces the bottom basket; back to the right
    // one and put the rock back.
    Press(-1, 0);
    Step(kMoveFrames);
    Press(-1, 0);
    Step(kMoveFrames);
    ASSERT_EQ(0, FacingTongs(State(), 0));
    // Putting rock 10 back fills the place; over the whole test each sound has played exactly
    // once.
    Press(1, 0);
    EXPECT_EQ(Gameplay::kPutting, Game().GetPhase());
    EXPECT_EQ(kFilled, State().baskets[0].slots[0].mode);
    Step(kQuarter);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
    EXPECT_EQ(10, State().baskets[0].slots[0].rock);
    EXPECT_TRUE(RocksAccounted(State()));
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kPutSound));
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kGetSound));
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kCantGetSound));
}

TEST_F(SpidersGameplay, TheLastPutSolvesInItsFrame)
{
    // The restored board needs one put at basket 0 to be solved.
    OpenWith(SpidersContent::StateFile(SpidersContent::BlobBytes(OneRockHeld())));
    Start();
    EXPECT_TRUE(Game().IsActive());
    // The solve, the flags, the result variable and the single completion call all happen within
    // the press's frames.
    Press(1, 0);
    EXPECT_EQ(Gameplay::kSolved, Game().GetPhase());
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ("game_completed", m_harness->Var(Gameplay::kResultVariable));
    EXPECT_EQ(1u, m_harness->CountText(
                      L"mn_rocks minigame: All baskets arranged. Now calling Complete(false)"));
    EXPECT_EQ(1u, m_harness->CountText(L"mn_rocks minigame: overriden Complete(0)"));
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // Still fading in.
    EXPECT_LT(Alpha(State().baskets[0].slots[0].layer), 1.0f);
    // Further frames make no second completion.
    Step(kMoveFrames);
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(SpidersGameplay, SkipFadesOutThenShowsTheSolution)
{
    Open();
    Start();
    Press(1, 2); // a rock in the tongs is dropped by the skip
    // Complete(true) starts the skip fade-out, and WasSkipped is true at once.
    Game().Complete(true);
    EXPECT_EQ(Gameplay::kSkipFadeOut, Game().GetPhase());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(1u, m_harness->CountText(L"mn_rocks minigame: overriden Complete(1)"));
    // After a quarter second the board is already the solution, dropped rock included, but the
    // result variable waits for the fade-in to end.
    Step(kQuarter);
    EXPECT_EQ(Gameplay::kSkipFadeIn, Game().GetPhase());
    EXPECT_TRUE(IsArranged(State()));
    EXPECT_TRUE(RocksAccounted(State()));
    EXPECT_NE("skip_done", m_harness->Var(Gameplay::kResultVariable));
    // Two frames past another quarter second the solution is shown, "skip_done" is written and
    // every layer rests.
    Step(kQuarter + 2);
    EXPECT_EQ(Gameplay::kSkipShown, Game().GetPhase());
    EXPECT_EQ("skip_done", m_harness->Var(Gameplay::kResultVariable));
    ExpectAtRest();
}

TEST_F(SpidersGameplay, BlockedInputFreezesEverything)
{
    Open();
    Start();
    Press(1, 1);
    // With input blocked, the take does not advance: the phase, the place's alpha and the tongs'
    // progress stay frozen for 30 frames.
    m_harness->BlockInput(true);
    Step();
    const float slotAlpha = Alpha(State().baskets[1].slots[0].layer);
    const float progress = State().tongs[1].progress;
    Step(30);
    EXPECT_EQ(Gameplay::kTaking, Game().GetPhase());
    EXPECT_FLOAT_EQ(slotAlpha, Alpha(State().baskets[1].slots[0].layer));
    EXPECT_FLOAT_EQ(progress, State().tongs[1].progress);
    m_harness->BlockInput(false);
    // Once input is unblocked, a quarter second finishes the take.
    Step(kQuarter);
    EXPECT_EQ(Gameplay::kPlaying, Game().GetPhase());
}

TEST_F(SpidersGameplay, RestoredCompletedGameReactivatesOnStart)
{
    // The completed flag comes from base_info, yet the game still waits for the start variable and
    // then plays again without a new completion call.
    OpenWith(SpidersContent::StateFile(SpidersContent::BlobBytes(Blob{})), true);
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    Start();
    EXPECT_TRUE(Game().IsActive());
    EXPECT_EQ(0u, m_harness->CompleteCalls());
}

TEST_F(SpidersGameplay, StateRoundTripsMidTakeAndRestoresAtRest)
{
    Open();
    Start();
    // Basket 1 turns once and then the ring turns, so tongs 0 faces basket 1 with slot 4 in front;
    // the state is saved while the take is still in kTaking.
    Press(0, 1);
    Step(kMoveFrames);
    Press(-1, 0);
    Step(kMoveFrames);
    Press(1, 1); // tongs 0 takes bronze 4 from slot 4 of the bottom basket
    ASSERT_EQ(Gameplay::kTaking, Game().GetPhase());
    // Board bytes taken mid-take, to compare with the restored board.
    const std::vector<std::uint8_t> saved = WriteBoard(State());
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    // The expected blob has ring rotation 1, basket 1 turned once with place 4 emptied, and the
    // held rock 8 in the first tongs fields.
    Blob expected;
    expected.tongsRotation = 1;
    expected.baskets[0].tongsState = kHolding;
    expected.baskets[0].tongsRock = 8;
    expected.baskets[1].rotation = 1;
    expected.baskets[1].modes[4] = kEmptied;
    const std::string bytes = m_harness->ReadStateFile(kName, "Spiders.mgs");
    EXPECT_EQ(SpidersContent::StateFile(SpidersContent::BlobBytes(expected)), bytes);

    Restart();
    OpenWith(bytes);
    // The restore gives the same board, waiting, with no error, and every layer at rest; tongs 0's
    // rock layer is on range 1, its pose.
    EXPECT_EQ(saved, WriteBoard(State()));
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_EQ(0u, m_harness->CountLines(3));
    ExpectAtRest();
    EXPECT_EQ(1u, Frames(State().tongs[0].rockLayer).rangeId);
}

TEST_F(SpidersGameplay, GoldenBytes)
{
    Open();
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string file = m_harness->ReadStateFile(kName, "Spiders.mgs");
    ASSERT_EQ(164u, file.size());
    EXPECT_EQ(std::string("\xA0\0\0\0"                         // byte count
                          "\0\0\0\0"                           // tongs rotation
                          "\x01\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0" // tongs 0, basket 0
                          "\0\0\0\0\x0A\0\0\0",                // slot 0: filled, silver 1
                          28),
              file.substr(0, 28));
    EXPECT_EQ(std::string("\0\0\0\0\x07\0\0\0", 8), file.substr(156)); // left/rock_5
    // A game opened and closed without play saves every base_info flag false.
    EXPECT_EQ(MiniGameStateWriter::BaseInfo(false, false, false),
              m_harness->ReadStateFile(kName, "base_info.mgs"));
}

TEST_F(SpidersGameplay, DamagedFilesAreRefusedWhole)
{
    const std::string whole = SpidersContent::BlobBytes(OneRockHeld());
    const std::string file = SpidersContent::StateFile(whole);
    std::vector<std::pair<std::string, std::string>> files;
    // Cuts at 0, 4 and 90 bytes and one short of the end, plus one extra byte, a count of -1 and
    // two blobs that break the rules.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{90}, file.size() - 1})
        files.emplace_back("cut at " + std::to_string(cut), file.substr(0, cut));
    files.emplace_back("one more byte", SpidersContent::StateFile(whole + std::string(1, '\0')));
    files.emplace_back("count -1", "\xFF\xFF\xFF\xFF" + whole);
    for (const auto& [name, blob] : InvalidBlobs())
        if (name == "a rock twice" || name == "holding no rock")
            files.emplace_back(name, SpidersContent::StateFile(blob));
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        Restart();
        // Each file is opened with the completed flag: the board stays the start board, the flag
        // still applies, and the one line counted at level 3 names Spiders.mgs.
        OpenWith(bytes, true);
        EXPECT_EQ(WriteBoard(StartBoard()), WriteBoard(State()));
        EXPECT_TRUE(Game().IsCompleted()); // the flags still apply
        EXPECT_EQ(1u, m_harness->CountLines(3));
        EXPECT_NE(std::wstring::npos, m_harness->FirstLine(3).find(L"Spiders.mgs"))
            << m_harness->FirstLine(3);
    }
}

TEST_F(SpidersGameplay, RandomPlayThroughInputKeepsEveryRockOnce)
{
    Open();
    Start();
    std::mt19937 random(8116);
    // The same moves through the rules alone.
    Board expected = StartBoard();
    for (int move = 0; move < 300 && !Game().IsCompleted(); ++move)
    {
        const int choice = static_cast<int>(random() % 7);
        // Here choice 6 turns the ring, 0-2 turn basket choice % 3 and 3-5 take or put there; a
        // missed grab in the rules is reset to empty, matching the game once its grab has ended.
        const int kind = choice == 6 ? -1 : choice / 3;
        Press(kind, choice % 3);
        if (kind < 0)
            TurnTongs(expected);
        else if (kind == 0)
            TurnBasket(expected.baskets[choice % 3]);
        else if (TakeOrPut(expected, choice % 3) == Action::kCantGet)
            expected.tongs[FacingTongs(expected, choice % 3)].state = kEmpty;
        ASSERT_TRUE(RocksAccounted(State())) << "move " << move;
        // kMoveFrames after each press lets every phase end, so the game's board bytes match the
        // rules and play is back in kPlaying.
        Step(kMoveFrames);
        ASSERT_EQ(WriteBoard(expected), WriteBoard(State())) << "move " << move;
        ASSERT_EQ(Gameplay::kPlaying, Game().GetPhase()) << "move " << move;
        for (std::int32_t b = 0; b < kBaskets; ++b)
            for (const BasketSlot& slot : State().baskets[b].slots)
                ASSERT_FLOAT_EQ(slot.mode == kEmptied ? 0.0f : 1.0f, Alpha(slot.layer));
    }
    ExpectAtRest();
}

TEST_F(SpidersGameplay, PixelsShowTheRockLookOfItsPlace)
{
    Open();
    Step();
    m_harness->System().Draw();
    // Right/rock_5 starts with gold 5 (right), right/rock_1 with silver 1.
    auto inside = [](int basket, int place, int position)
    {
        // A point inside the place's quad, moved 5 pixels right for each position.
        const auto [x, y] = SpidersContent::PlacePoint(basket, place);
        return std::pair<float, float>{x + 5.0f * static_cast<float>(position) + 5.0f, y + 10.0f};
    };
    const auto [rightX, rightY] = inside(0, 4, 4);
    // Place 4 holds its right rock, so it shows the second colour of rock 4; place 0 holds rock
    // 10, a wrong one, so it shows that rock's first colour.
    EXPECT_EQ(SpidersContent::RockColours(4)[1], m_harness->System().At(rightX, rightY));
    const auto [wrongX, wrongY] = inside(0, 0, 0);
    EXPECT_EQ(SpidersContent::RockColours(10)[0], m_harness->System().At(wrongX, wrongY));
}

} // namespace
