/*
 * Tests the seven-piece drawer puzzle in two ways: the free functions IsSolved, TurnArrangement
 * and IsArrangement are checked on bare arrangements, and the Gameplay class is driven through a
 * MiniGameHarness that builds picture and button layers, opens the game, clicks button centres and
 * steps frames. The fixture's Restart rebuilds the whole harness, so each test, and each loop pass
 * that calls it, starts from a fresh scene, and Open has to come after Prepare. The save tests
 * read and write the SubDrawer.mgs state file, pin its exact bytes, and expect a damaged file to
 * leave the start arrangement in place.
 */
#include "game/minigames/SubDrawer.h"

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/resources/AnimationControl.h"
#include "game/minigames/SubDrawerState.h"
#include "quests/MiniGameBase.h"
#include "scenes/SceneLayer.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tests/support/minigames/SubDrawerContent.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using namespace TheGame::SubDrawer;

namespace
{

// Instance name given to Prepare; the state files are read and written under this name.
constexpr const char* kName = "toms_office_drawer";
constexpr const char* kType = "toms_office_drawer_minigame";
// Longer than the slowest turn: 11 frames at 12 a second.
constexpr int kTurnFrames = 70;
// Indexed by slot, and each value is the piece standing in that slot, the same way
// Game().GetArrangement()[slot] is read in ExpectAtRest.
constexpr Arrangement kStart = {6, 5, 4, 0, 2, 1, 3};
// (ring, forward) turns that take the start to {1, 0, 2, 3, 4, 6, 5}.
const std::vector<std::pair<int, bool>> kSolution = {{1, true}, {0, false}, {1, true},
                                                     {2, true}, {1, true},  {0, true},
                                                     {2, true}, {1, true},  {0, true}};

// The solved cases let pieces 0 and 1 swap and pieces 5 and 6 swap, alone or together; swapping 2
// with 4, 3 with 4 or 0 with 2 is not solved, and neither is the start.
TEST(SubDrawerRules, SolvedArrangements)
{
    struct Case
    {
        Arrangement arrangement;
        bool solved;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, true},  {{1, 0, 2, 3, 4, 5, 6}, true},
        {{0, 1, 2, 3, 4, 6, 5}, true},  {{1, 0, 2, 3, 4, 6, 5}, true},
        {{0, 1, 4, 3, 2, 5, 6}, false}, {{0, 1, 2, 4, 3, 5, 6}, false},
        {{2, 1, 0, 3, 4, 5, 6}, false}, {kStart, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.solved, IsSolved(c.arrangement)) << ::testing::PrintToString(c.arrangement);
}

// Each random turn must keep a permutation, the opposite turn must undo it, and three equal turns
// must give back the arrangement before them, so every ring cycles exactly three slots.
TEST(SubDrawerRules, TurnsArePermutationsAndUndo)
{
    // The fixed seed makes the 5000 moves the same on every run.
    std::mt19937 random(49);
    Arrangement arrangement = kStart;
    for (int move = 0; move < 5000; ++move)
    {
        // The ring is drawn from 0 to kRings - 1.
        const int ring = static_cast<int>(random() % kRings);
        const bool forward = random() % 2 == 0;
        const Arrangement before = arrangement;
        TurnArrangement(arrangement, ring, forward);
        EXPECT_TRUE(IsArrangement({arrangement.begin(), arrangement.end()}));
        Arrangement back = arrangement;
        TurnArrangement(back, ring, !forward);
        // ASSERT stops at the first bad move instead of reporting thousands of failures that
        // follow from it.
        ASSERT_EQ(before, back);
        Arrangement thrice = before;
        for (int i = 0; i < 3; ++i)
            TurnArrangement(thrice, ring, forward);
        ASSERT_EQ(before, thrice);
    }
    Arrangement solved = kStart;
    for (const auto& [ring, forward] : kSolution)
        TurnArrangement(solved, ring, forward);
    EXPECT_TRUE(IsSolved(solved));
}

// Forward moves the piece in each ring slot to the next slot in the ring's order; on the identity,
// ring 0 sends piece 3 to slot 5, piece 5 to slot 6 and piece 6 to slot 3.
TEST(SubDrawerRules, ForwardMovesEachPieceOneEntryOn)
{
    Arrangement arrangement = {0, 1, 2, 3, 4, 5, 6};
    TurnArrangement(arrangement, 0, true); // slots 3 -> 5 -> 6 -> 3
    EXPECT_EQ((Arrangement{0, 1, 2, 6, 4, 3, 5}), arrangement);
    TurnArrangement(arrangement, 2, false); // slots 0 <- 1 <- 2 <- 0
    EXPECT_EQ((Arrangement{1, 2, 0, 6, 4, 3, 5}), arrangement);
}

class SubDrawerTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    // Destroys the old harness before building a new one, then adds the pack, the three picture
    // layers for each suffix and the six buttons, and calls Prepare last; sounds are enabled only
    // on request, so Plays counts exist only then.
    void Restart(bool sounds = false)
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        ASSERT_TRUE(m_harness->Ok());
        if (sounds)
            m_harness->EnableSounds({Gameplay::kRotateSound, Gameplay::kMatchSound});
        m_harness->System().MakePack(SubDrawerContent::kPackName, SubDrawerContent::PackLayers(),
                                     64, 64);
        for (const char* suffix : SubDrawerContent::kSuffixes)
        {
            // kind is a std::string so that kind + suffix concatenates; two plain literals could
            // not be added together.
            for (const std::string kind : {"pic_", "final_", "glow_"})
                m_harness->AddLayer("pics/" + kind + suffix,
                                    {{"texture_pack", SubDrawerContent::kPackName},
                                     {"texture_name", kind + suffix},
                                     {"color", "1 1 1 1"}});
        }
        for (int number = 1; number <= 6; ++number)
        {
            const SubDrawerContent::Point centre = SubDrawerContent::ButtonCentre(number);
            // The layer position is the top-left corner, so a 40 by 40 button set at the centre
            // minus 20 puts ButtonCentre(number) in its middle.
            m_harness->AddLayer("button_0" + std::to_string(number),
                                {{"position", std::to_string(centre.x - 20.0f) + " " +
                                                  std::to_string(centre.y - 20.0f)},
                                 {"size", "40 40"}});
        }
        m_harness->Prepare(kName, kType);
    }
    void Open()
    {
        // "(no abort)" is the text AbortMessage is expected to give when Open finishes without
        // aborting.
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        ASSERT_NE(nullptr, m_harness->Game());
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    // Takes the ring's forward or backward button name and parses the characters from index 8 on,
    // after the eight-character "button_0", so "button_03" gives 3; it then clicks that button's
    // centre.
    void Press(int ring, bool forward)
    {
        const int number = std::stoi(
            std::string(forward ? kRingTable[ring].forwardButton : kRingTable[ring].backwardButton)
                .substr(8));
        const SubDrawerContent::Point centre = SubDrawerContent::ButtonCentre(number);
        m_harness->Click(centre.x, centre.y);
    }
    // Dereferences both the sprite and its animation, so the layer must carry an animated sprite.
    const ZephraEngine::AnimationControl& Animation(SceneTools::SceneLayer& layer)
    {
        return *layer.GetSprite()->GetAnimation();
    }
    float Alpha(SceneTools::SceneLayer& layer) { return layer.GetSprite()->GetColor().a; }
    // Every piece rests on its slot's frame on the ring arranged last.
    void ExpectAtRest()
    {
        for (int ring = 0; ring < kRings; ++ring)
        {
            for (const RingEntry& entry : kRingTable[ring].entries)
            {
                if ((entry.slot == 2 && ring == 1) || (entry.slot == 3 && ring == 0))
                    continue; // arranged again by the next ring
                const int piece = Game().GetArrangement()[entry.slot];
                const auto& animation = Animation(Game().GetPicture(piece));
                const std::uint32_t first =
                    Game().GetRing(ring).direction == 0 ? entry.forward[0] : entry.backward[0];
                EXPECT_FALSE(animation.playing);
                EXPECT_EQ(first, animation.GetRanges().at(0).first) << "slot " << entry.slot;
            }
        }
    }

    // Replaced as a whole by each Restart.
    std::unique_ptr<MiniGameHarness> m_harness;
};

// After opening, the log must hold the start line exactly once, no ring may be turning (-1), and
// the game must not own the cursor.
TEST_F(SubDrawerTest, OpensOnTheStartArrangementAtRest)
{
    Open();
    EXPECT_EQ(1u, m_harness->CountText(L"SubDrawer minigame started"));
    EXPECT_EQ(kStart, Game().GetArrangement());
    EXPECT_EQ(-1, Game().GetTurningRing());
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_FALSE(Game().IsCursorOwner());
    ExpectAtRest();
}

// SetUp has already prepared the scene; this prepares again after AddLayers with only button_01
// and expects the abort text to name the first picture layer.
TEST_F(SubDrawerTest, MissingLayerEndsNamingIt)
{
    m_harness->AddLayers({"button_01"});
    m_harness->Prepare(kName, kType);
    const std::wstring message = SceneTestSystem::AbortMessage([this] { m_harness->Open(); });
    EXPECT_NE(std::wstring::npos, message.find(L"pics/pic_00")) << message;
}

TEST_F(SubDrawerTest, TurnPlaysTheRingAndWaitsForIt)
{
    // Restarts with the rotate and match sounds enabled so that Plays can count them.
    Restart(true);
    Open();
    Press(1, true);
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kRotateSound));
    EXPECT_EQ(Gameplay::kTurning, Game().GetPhase());
    EXPECT_EQ(1, Game().GetTurningRing());
    Arrangement expected = kStart;
    TurnArrangement(expected, 1, true);
    // The arrangement changes at the click, before any animation frame is stepped.
    EXPECT_EQ(expected, Game().GetArrangement());
    // The piece now in slot 3 came from slot 2 and plays slot 2's forward range.
    const auto& moving = Animation(Game().GetPicture(Game().GetArrangement()[3]));
    EXPECT_TRUE(moving.playing);
    // The range from 51 to 61 is eleven frames, the slowest turn given in kTurnFrames' note.
    EXPECT_EQ((std::pair<std::uint32_t, std::uint32_t>{51, 61}), moving.GetRanges().at(0));
    // Clicks mid-turn are not turns.
    Press(0, true);
    EXPECT_EQ(expected, Game().GetArrangement());
    EXPECT_EQ(0u, m_harness->Plays(Gameplay::kMatchSound));
    // kTurnFrames frames are more than the eleven-frame turn, so the animation has finished by the
    // next check.
    m_harness->Step(kTurnFrames);
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    EXPECT_TRUE(moving.finished);
    EXPECT_EQ(61u, moving.currentFrame);
    // Still one rotate sound: the click made mid-turn played none.
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kRotateSound));
    // Piece 2 has come home to slot 2: one match, once the animation ends.
    ASSERT_EQ(2, expected[2]);
    EXPECT_EQ(1u, m_harness->Plays(Gameplay::kMatchSound));

    Press(1, false);
    // A backward turn records direction 1 on the ring.
    EXPECT_EQ(1, Game().GetRing(1).direction);
    m_harness->Step(kTurnFrames);
    // A backward turn of the same ring undoes the forward one and gives back kStart.
    EXPECT_EQ(kStart, Game().GetArrangement());
}

// Frames are stepped between turns but not after the last one, so completion must already hold in
// the frame of the solving click while the phase is still kTurning, and Complete must be called
// once.
TEST_F(SubDrawerTest, SolvingTurnCompletesInItsFrame)
{
    Open();
    for (std::size_t i = 0; i < kSolution.size(); ++i)
    {
        EXPECT_FALSE(Game().IsCompleted());
        Press(kSolution[i].first, kSolution[i].second);
        if (i + 1 < kSolution.size())
            m_harness->Step(kTurnFrames);
    }
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_EQ(Gameplay::kTurning, Game().GetPhase());
    EXPECT_EQ(1u, m_harness->CompleteCalls());
    // The lights come on at 1.5 a second.
    m_harness->Step(kTurnFrames);
    for (int piece = 0; piece < kPieces; ++piece)
    {
        EXPECT_FLOAT_EQ(1.0f, Alpha(Game().GetFinal(piece)));
        EXPECT_FLOAT_EQ(1.0f, Alpha(Game().GetGlow(piece)));
    }
    // Turns still go after completion.
    Press(2, true);
    EXPECT_EQ(Gameplay::kTurning, Game().GetPhase());
}

// The expectations take 6 frames as 0.1 s: a fade-out at 3 a second drops the glow by 0.3, and a
// fade-in at 1.5 a second raises it by 0.15.
TEST_F(SubDrawerTest, LightsFadeOutTwiceAsFastAndStandStillWhenBlocked)
{
    Open();
    // Piece 0 stands in slot 3, where it is not in place; piece 4 in slot 2,
    // where it is.
    m_harness->Step(60);
    EXPECT_FLOAT_EQ(0.0f, Alpha(Game().GetFinal(0)));
    EXPECT_FLOAT_EQ(1.0f, Alpha(Game().GetGlow(4)));
    Press(2, true); // slot 2's piece 4 goes to slot 0
    const float left = Alpha(Game().GetGlow(4));
    m_harness->Step(6);
    EXPECT_NEAR(left - 0.3f, Alpha(Game().GetGlow(4)), 0.01f);
    // One frame is stepped after blocking input before the alpha is sampled; after that the next
    // 20 frames must leave it unchanged.
    m_harness->BlockInput(true);
    m_harness->Step(1);
    const float frozen = Alpha(Game().GetGlow(4));
    m_harness->Step(20);
    EXPECT_FLOAT_EQ(frozen, Alpha(Game().GetGlow(4)));
    m_harness->BlockInput(false);
    // Waits for the turn to end, because clicks made mid-turn do not turn.
    m_harness->Step(kTurnFrames);
    Press(2, false); // back in place: in at 1.5 a second
    const float back = Alpha(Game().GetGlow(4));
    m_harness->Step(6);
    EXPECT_NEAR(back + 0.15f, Alpha(Game().GetGlow(4)), 0.01f);
}

// A skip marks the game skipped and fades out; after 40 frames it shows every piece in its own
// slot.
TEST_F(SubDrawerTest, SkipFadesOutThenShowsEveryPieceHome)
{
    Open();
    Game().Complete(true);
    EXPECT_EQ(Gameplay::kSkipFadeOut, Game().GetPhase());
    EXPECT_TRUE(Game().WasSkipped());
    m_harness->Step(40);
    EXPECT_EQ(Gameplay::kSkipShown, Game().GetPhase());
    EXPECT_EQ((Arrangement{0, 1, 2, 3, 4, 5, 6}), Game().GetArrangement());
}

// Saves mid-turn. Since the arrangement changes at the click, the saved file already holds the
// turned arrangement, and a reload must come back with it, waiting and at rest rather than
// mid-animation.
TEST_F(SubDrawerTest, StateRoundTripsAndRestoresAtRest)
{
    Open();
    Press(0, false);
    m_harness->Step(3); // mid-turn
    const Arrangement saved = Game().GetArrangement();
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string bytes = m_harness->ReadStateFile(kName, "SubDrawer.mgs");
    // The file must match SubDrawerContent::State built from the same arrangement.
    EXPECT_EQ(SubDrawerContent::State({saved.begin(), saved.end()}), bytes);

    Restart();
    m_harness->WriteStateFile(kName, "SubDrawer.mgs", bytes);
    m_harness->WriteStateFile(kName, "base_info.mgs",
                              MiniGameStateWriter::BaseInfo(false, true, false));
    Open();
    EXPECT_EQ(saved, Game().GetArrangement());
    EXPECT_EQ(Gameplay::kWaiting, Game().GetPhase());
    ExpectAtRest();
}

// Pins the exact file bytes saved for the start arrangement; the explicit length of 32 keeps the
// embedded zero bytes that would otherwise end the literal.
TEST_F(SubDrawerTest, GoldenBytes)
{
    Open();
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    EXPECT_EQ(
        std::string(
            "\x1C\0\0\0\x06\0\0\0\x05\0\0\0\x04\0\0\0\0\0\0\0\x02\0\0\0\x01\0\0\0\x03\0\0\0", 32),
        m_harness->ReadStateFile(kName, "SubDrawer.mgs"));
}

// Tries every truncation from 0 bytes up to one short of whole, one extra byte, wrong piece
// counts, a bad count field, a duplicated piece and pieces out of range. Each one must be refused
// as a whole: the start arrangement stays and exactly one log line at level 3 names the file.
TEST_F(SubDrawerTest, DamagedFilesAreRefusedWhole)
{
    const std::string whole = SubDrawerContent::State({1, 0, 2, 3, 4, 6, 5});
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t cut = 0; cut < whole.size(); ++cut)
        files.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
    files.emplace_back("one more byte", whole + std::string(1, '\0'));
    files.emplace_back("count 24", SubDrawerContent::State({1, 0, 2, 3, 4, 6}));
    files.emplace_back("count 32", SubDrawerContent::State({1, 0, 2, 3, 4, 6, 5, 0}));
    // Replaces the first four bytes of a valid file with all-ones bytes and keeps the rest.
    files.emplace_back("count -1", "\xFF\xFF\xFF\xFF" + whole.substr(4));
    files.emplace_back("piece twice", SubDrawerContent::State({1, 1, 2, 3, 4, 6, 5}));
    files.emplace_back("piece 7", SubDrawerContent::State({1, 0, 2, 3, 4, 6, 7}));
    files.emplace_back("piece -1", SubDrawerContent::State({1, 0, 2, 3, 4, 6, -1}));
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        Restart();
        m_harness->WriteStateFile(kName, "SubDrawer.mgs", bytes);
        // The first argument is true here, and the completion check below expects that flag to
        // hold even though the arrangement file is refused.
        m_harness->WriteStateFile(kName, "base_info.mgs",
                                  MiniGameStateWriter::BaseInfo(true, true, false));
        Open();
        EXPECT_EQ(kStart, Game().GetArrangement());
        EXPECT_TRUE(Game().IsCompleted()); // the flags still apply
        EXPECT_EQ(1u, m_harness->CountLines(3));
        EXPECT_NE(std::wstring::npos, m_harness->FirstLine(3).find(L"SubDrawer.mgs"))
            << m_harness->FirstLine(3);
    }
}

// Plays random turns through clicks and mirrors each one on a model arrangement; the stop at
// completion keeps the loop from running on after the puzzle is solved.
TEST_F(SubDrawerTest, RandomPlayThroughInputKeepsAPermutation)
{
    Open();
    std::mt19937 random(117);
    Arrangement expected = kStart;
    for (int move = 0; move < 200 && !Game().IsCompleted(); ++move)
    {
        const int ring = static_cast<int>(random() % kRings);
        const bool forward = random() % 2 == 0;
        Press(ring, forward);
        TurnArrangement(expected, ring, forward);
        ASSERT_EQ(expected, Game().GetArrangement());
        // Stepping past each turn returns the phase to waiting, so the next click counts as a
        // turn.
        m_harness->Step(kTurnFrames);
        ASSERT_EQ(Gameplay::kWaiting, Game().GetPhase());
    }
}

} // namespace
