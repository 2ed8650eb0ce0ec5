/*
 * Exercises the circuit minigame through a scripted harness. Clicks at screen points light or
 * refuse lamps on the edges of a grid of numbered squares, and the tests read back lamp states,
 * square counts, phases, levels, saved state files and abort messages. Every fixture test starts
 * from Restart, which builds a fresh harness with flat-colour shaders, the two-level field and
 * both required layers, so Install must run before Open. OpenPlaying then steps past the numbers'
 * fade-in. LampPoint turns a lamp index into a point inside that lamp's hit rectangle, and
 * ExpectCounts checks that each square's count equals its number minus its lit lamps.
 */
#include "game/minigames/CircuitMinigame.h"

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tests/support/minigames/CircuitContent.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/MiniGameHarness.h"
#include "tests/support/minigames/MiniGameStateWriter.h"
#include "tools/Sprite2D.h"

using namespace TestSupport;
using TheGame::CircuitMinigame::Gameplay;

namespace
{

// Scene name and type given to Prepare; the name also selects the folder of the saved state files
// and appears in every abort message.
constexpr const char* kName = "second_floor";
constexpr const char* kType = "second_floor_minigame";
// Written only when Install gets a non-empty field; the abort test expects this path with
// backslashes in its message.
constexpr const char* kFieldFile = "data/mini_games/second_floor/field.xml";
// Flat colours of the lamp and light shaders; ALitLampShowsItsLight reads them back as drawn
// pixels, so the two must differ.
constexpr std::uint32_t kLampColour = 0x204060;
constexpr std::uint32_t kLightColour = 0xF0E020;
// Half a second and a frame.
constexpr int kFadeFrames = 32;

// One numbered square of level 1. kLevel1Squares lists them in the order of GetCells, because
// ExpectCounts pairs the two by index.
struct Square
{
    int row;
    int column;
    int number;
};
const std::vector<Square> kLevel1Squares = {{0, 0, 4}, {2, 2, 0}, {0, 1, 1}};

// Gives the harness the shaders the game looks up in its shader folder, then the field file and
// the layers, and prepares the scene last; tests drop a layer or pass an empty field to provoke
// the aborts checked below.
void Install(MiniGameHarness& harness, const std::string& field,
             std::vector<std::string> layers = {Gameplay::kBackLayer, Gameplay::kResetLayer})
{
    const std::string folder = Gameplay::kShaderFolder;
    harness.System().MakeFlatShader(folder + "lamp_horiz", kLampColour);
    harness.System().MakeFlatShader(folder + "lamp_vert", kLampColour);
    harness.System().MakeFlatShader(folder + "light_horiz", kLightColour);
    harness.System().MakeFlatShader(folder + "light_vert", kLightColour);
    harness.System().MakeFlatShader(folder + "green_0", 0x00FF00);
    // One red number shader for each of 0 to 5; green exists only for 0.
    for (int number = 0; number < 6; ++number)
        harness.System().MakeFlatShader(folder + "red_" + std::to_string(number), 0xFF0000);
    // An empty string leaves the file unwritten, so opening must fail and name field.xml.
    if (!field.empty())
        harness.WriteFile(kFieldFile, field);
    harness.AddLayers(layers);
    harness.Prepare(kName, kType);
}

// A point inside the lamp's hit rectangle.
ContentKit::Point LampPoint(int index)
{
    // Lamps run 11 to a row: rest 0 to 4 are horizontal, rest 5 to 10 are the six vertical ones,
    // each 69 pixels apart. Lamp 1 gives row 0, rest 1: (69 + 432 + 40, 221 + 16) = (541, 237),
    // which is 40 and 16 inside its rectangle at (501, 221). Lamp 54 gives row 4, rest 10: (69 * 5
    // + 428 + 16, 229 + 316 + 45) = (789, 590).
    const int row = index / 11;
    const int rest = index % 11;
    if (rest >= 5)
        return {69.0f * static_cast<float>(rest - 5) + 428.0f + 16.0f,
                229.0f + 79.0f * static_cast<float>(row) + 45.0f};
    return {69.0f * static_cast<float>(rest) + 432.0f + 40.0f,
            221.0f + 79.0f * static_cast<float>(row) + 16.0f};
}

// Owns one harness per scenario; tests that need a clean board partway through call Restart again,
// which drops the old harness before building the next.
class CircuitMinigameTest : public testing::Test
{
protected:
    void SetUp() override { Restart(); }

    void Restart()
    {
        m_harness.reset();
        m_harness = std::make_unique<MiniGameHarness>();
        // An ASSERT here returns from Restart only; loops that call it check HasFatalFailure
        // themselves.
        ASSERT_TRUE(m_harness->Ok());
        Install(*m_harness, CircuitContent::TwoLevelField());
    }
    // Opened and past the numbers' fade-in.
    void OpenPlaying()
    {
        // AbortMessage yields "(no abort)" when Open raises no fatal content error, so a broken
        // field fails here and shows its message.
        ASSERT_EQ(L"(no abort)", SceneTestSystem::AbortMessage([this] { m_harness->Open(); }));
        // kFadeFrames is enough to end the kFadeIn phase that Open starts in.
        m_harness->Step(kFadeFrames);
        ASSERT_EQ(Gameplay::kPlay, Game().GetPhase());
    }
    Gameplay& Game() { return m_harness->GameAs<Gameplay>(); }
    void ClickLamp(int index)
    {
        const ContentKit::Point at = LampPoint(index);
        m_harness->Click(at.x, at.y);
    }
    std::vector<int> LitLamps()
    {
        // Indices come out ascending, so expectations compare against sorted vectors.
        std::vector<int> lit;
        for (int i = 0; i < Gameplay::kEdges; ++i)
        {
            if (Game().GetEdge(i).on)
                lit.push_back(i);
        }
        return lit;
    }
    // Each square's count is its number minus its lit lamps, never below 0.
    void ExpectCounts(const std::vector<Square>& squares)
    {
        // Assumes the loaded level has exactly these squares; only level 1 matches kLevel1Squares.
        ASSERT_EQ(squares.size(), Game().GetCells().size());
        for (std::size_t i = 0; i < squares.size(); ++i)
        {
            int lit = 0;
            for (const int lamp : Gameplay::SquareEdges(squares[i].row, squares[i].column))
                lit += Game().GetEdge(lamp).on ? 1 : 0;
            // For square (0, 1), numbered 1, with lamp 1 lit, the count must be 0. A second lamp
            // round it is refused, so the count never goes negative.
            EXPECT_EQ(squares[i].number - lit, Game().GetCells()[i]->count) << "square " << i;
            EXPECT_GE(Game().GetCells()[i]->count, 0);
        }
    }

    std::unique_ptr<MiniGameHarness> m_harness;
};

} // namespace

// Clicks just inside and just outside each edge of one horizontal and one vertical hit rectangle,
// measured from the lamp's absolute position rather than from LampPoint.
TEST_F(CircuitMinigameTest, LampsAreHitInsideTheirRectanglesOnly)
{
    OpenPlaying();
    const struct
    {
        int lamp;
        float dx;
        float dy;
        bool hit;
    } rows[] = {
        // Horizontal lamp 1 at (501, 221): 14 < x < 69, 5 < y < 27.
        {1, 15.0f, 6.0f, true},
        {1, 68.0f, 26.0f, true},
        {1, 13.5f, 16.0f, false},
        {1, 40.0f, 27.5f, false},
        // Vertical lamp 54 at (773, 545): 5 < x < 27, 18 < y < 77.
        {54, 6.0f, 19.0f, true},
        {54, 26.0f, 76.0f, true},
        {54, 16.0f, 17.5f, false},
        {54, 27.5f, 40.0f, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.lamp) + " " + std::to_string(row.dx) + " " +
                     std::to_string(row.dy));
        // Each row gets a fresh game, so a lamp lit by the previous row does not count here.
        Restart();
        OpenPlaying();
        const ZephraEngine::Vector2 at = Game().GetEdge(row.lamp).lamp->GetAbsolutePosition();
        m_harness->Click(at.x + row.dx, at.y + row.dy);
        // A miss lights nothing and leaves the default cursor; a hit lights exactly the clicked
        // lamp and shows the finger.
        EXPECT_EQ(row.hit ? std::vector<int>{row.lamp} : std::vector<int>{}, LitLamps());
        EXPECT_EQ(row.hit ? "finger" : "default", Game().GetCursorName());
    }
    // The table's indices: each lamp joins the points of its row and column.
    for (const auto& [lamp, a, b] : std::vector<std::array<int, 3>>{
             {0, 0, 1}, {4, 4, 5}, {5, 0, 6}, {10, 5, 11}, {11, 6, 7}, {54, 29, 35}, {59, 34, 35}})
    {
        // Points are numbered six to a row. Horizontal lamp 4 joins points 4 and 5, vertical lamp
        // 10 joins 5 and 11, and lamp 59 on the last row joins 34 and 35; these are checked on the
        // last restarted game.
        EXPECT_EQ(a, Game().GetEdge(lamp).pointA) << lamp;
        EXPECT_EQ(b, Game().GetEdge(lamp).pointB) << lamp;
    }
}

TEST_F(CircuitMinigameTest, AFullSquareRefusesItsLampsAndTurningOffIsNeverRefused)
{
    OpenPlaying();
    // Square (2, 2) numbered 0: its lamps flash and stay off.
    for (const int lamp : Gameplay::SquareEdges(2, 2))
    {
        ClickLamp(lamp);
        EXPECT_FALSE(Game().GetEdge(lamp).on) << lamp;
        // A refused click flashes the light nearly opaque without turning the lamp on.
        EXPECT_GT(Game().GetEdge(lamp).light->GetColor().a, 0.8f);
    }
    m_harness->Step(15);
    // Fifteen frames later the flash has faded out fully; lamp 24 is one of the square's edges.
    EXPECT_EQ(0.0f, Game().GetEdge(24).light->GetColor().a);
    // Square (0, 1) numbered 1 takes one lamp, then refuses; off again, the
    // square takes another.
    ClickLamp(1);
    // Lamp 7, the right side of square (0, 1), stays off because lamp 1 has already filled that
    // square.
    ClickLamp(7);
    EXPECT_EQ(std::vector<int>{1}, LitLamps());
    ExpectCounts(kLevel1Squares);
    // Turning lamp 1 off is accepted even though its square is at its limit.
    ClickLamp(1);
    EXPECT_TRUE(LitLamps().empty());
    ClickLamp(7);
    EXPECT_EQ(std::vector<int>{7}, LitLamps());
    ExpectCounts(kLevel1Squares);
}

TEST_F(CircuitMinigameTest, AFittingLoopLoadsTheNextLevelAndTheLastCompletes)
{
    OpenPlaying();
    for (const int lamp : CircuitContent::kLevel1Solution)
        ClickLamp(lamp);
    // Solving turns every lamp off at once, while the phase holds at kSolved for one fade.
    EXPECT_EQ(Gameplay::kSolved, Game().GetPhase());
    EXPECT_TRUE(LitLamps().empty());
    m_harness->Step(kFadeFrames);
    // After the fade, level 2 is loaded and fading in, with its single square counting 3 and no
    // lamps lit.
    EXPECT_EQ(2, Game().GetLevel());
    EXPECT_EQ(Gameplay::kFadeIn, Game().GetPhase());
    ASSERT_EQ(1u, Game().GetCells().size());
    EXPECT_EQ(3, Game().GetCells()[0]->count);
    m_harness->Step(kFadeFrames);
    for (const int lamp : CircuitContent::kLevel2Solution)
        ClickLamp(lamp);
    // One frame beyond the fade, completion lands: level becomes 0, the cursor is released, and
    // the complete variable is written with a single CompleteCalls.
    m_harness->Step(kFadeFrames + 1);
    EXPECT_EQ(0, Game().GetLevel());
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_FALSE(Game().WasSkipped());
    EXPECT_FALSE(Game().IsCursorOwner());
    EXPECT_EQ("1", m_harness->Var(Gameplay::kCompleteVariable));
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(CircuitMinigameTest, WordsBetweenLevelsAreNoLevel)
{
    // Built by hand because Restart always installs the unmodified field; stray words between
    // level elements must be skipped.
    m_harness.reset();
    m_harness = std::make_unique<MiniGameHarness>();
    ASSERT_TRUE(m_harness->Ok());
    Install(*m_harness, ContentKit::WithStrayWords(CircuitContent::TwoLevelField()));
    OpenPlaying();
    for (const int lamp : CircuitContent::kLevel1Solution)
        ClickLamp(lamp);
    // Two fades: kSolved out, then level 2 in.
    m_harness->Step(2 * kFadeFrames);
    for (const int lamp : CircuitContent::kLevel2Solution)
        ClickLamp(lamp);
    m_harness->Step(kFadeFrames + 1);
    EXPECT_TRUE(Game().IsCompleted());
}

TEST_F(CircuitMinigameTest, AnUnfittingLoopTurnsOffTheLampsOffItAndKeepsTheClickedOne)
{
    OpenPlaying();
    // Lamp 1 lies off the loop round square (1, 0), which takes lamp 11 from
    // square (0, 0): the loop does not fit.
    ClickLamp(1);
    for (const int lamp : Gameplay::SquareEdges(1, 0))
        ClickLamp(lamp);
    // The last click closes the loop 11, 16, 17, 22; lamp 1, off the loop, is turned off, and play
    // goes on.
    EXPECT_EQ((std::vector<int>{11, 16, 17, 22}), LitLamps());
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
    ExpectCounts(kLevel1Squares);
    // A spur from the loop finds the old loop: the search turns the spur
    // off, and the game lights it again.
    ClickLamp(12);
    // Lamp 12 stays lit as a spur next to the loop.
    EXPECT_EQ((std::vector<int>{11, 12, 16, 17, 22}), LitLamps());
    ExpectCounts(kLevel1Squares);
}

// Skipping on level 2 clears the player's lamps and replays only that level's solution, one lamp
// every 20 frames, then completes as skipped.
TEST_F(CircuitMinigameTest, ASkipReplaysTheCurrentLevelOnlyThenCompletes)
{
    OpenPlaying();
    for (const int lamp : CircuitContent::kLevel1Solution)
        ClickLamp(lamp);
    m_harness->Step(2 * kFadeFrames);
    ASSERT_EQ(2, Game().GetLevel());
    // A stray lit lamp shows that the skip clears the board before replaying.
    ClickLamp(0);
    Game().Complete(true);
    EXPECT_TRUE(LitLamps().empty());
    std::vector<int> lit;
    for (int step = 1; step <= 6; ++step)
    {
        m_harness->Step(20);
        // After step n, the first n solution lamps are lit, sorted to match LitLamps.
        lit.push_back(CircuitContent::kLevel2Solution[static_cast<std::size_t>(step - 1)]);
        std::sort(lit.begin(), lit.end());
        EXPECT_EQ(lit, LitLamps()) << step;
        EXPECT_FALSE(Game().IsCompleted());
    }
    // Six steps take 120 frames and 21 more finish the replay; the level stays 2 rather than
    // dropping to 0 as it does when a game is played to the end.
    m_harness->Step(21);
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ(2, Game().GetLevel());
    EXPECT_EQ("1", m_harness->Var(Gameplay::kCompleteVariable));
    EXPECT_EQ(1u, m_harness->CompleteCalls());
}

TEST_F(CircuitMinigameTest, ASoftResetTurnsTheLampsOffAndFadesTheNumbersIn)
{
    OpenPlaying();
    ClickLamp(0);
    ClickLamp(48);
    // Setting this variable for one frame restarts level 1 with every lamp off and the numbers
    // fading in again.
    m_harness->SetVar("_reset_mini_game", "1");
    m_harness->Step();
    EXPECT_TRUE(LitLamps().empty());
    EXPECT_EQ(Gameplay::kFadeIn, Game().GetPhase());
    EXPECT_EQ(1, Game().GetLevel());
    ExpectCounts(kLevel1Squares);
    m_harness->Step(kFadeFrames);
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
}

TEST_F(CircuitMinigameTest, ASavedPositionReopensTheSame)
{
    OpenPlaying();
    for (const int lamp : {0, 5, 48, 31})
        ClickLamp(lamp);
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string own = m_harness->ReadStateFile(kName, "Circuit.mgs");
    // The expected blob lists the lit lamps sorted, not in click order.
    EXPECT_EQ(CircuitContent::CircuitState(1, 1, {0, 5, 31, 48}, 1), own);
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");

    // Restart erases everything, so both base_info.mgs and the game's own file must be written
    // back before Open.
    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, "Circuit.mgs", own);
    m_harness->Open();
    EXPECT_EQ((std::vector<int>{0, 5, 31, 48}), LitLamps());
    EXPECT_EQ(Gameplay::kPlay, Game().GetPhase());
    ExpectCounts(kLevel1Squares);
    // Reopened in kPlay, the numbers show fully opaque, with no fade-in.
    EXPECT_EQ(1.0f, Game().GetCells()[0]->sprite->GetColor().a);
}

TEST_F(CircuitMinigameTest, ADamagedStateIsOneErrorAndTheStartingPosition)
{
    // Every damaged Circuit.mgs below must log exactly one warning and fall back to level 1 fading
    // in, inactive, with no lamps lit.
    const std::string whole = CircuitContent::CircuitState(1, 1, {0}, 1);
    std::vector<MiniGameStateWriter::DamagedFile> files;
    // Every fifth prefix of a valid file, starting with the empty one at cut 0.
    for (std::size_t cut = 0; cut < whole.size(); cut += 5)
        files.push_back({"cut at " + std::to_string(cut), whole.substr(0, cut)});
    // Drops a leading 4-byte count, which IntArray rewrites below. The labels mark body as 72
    // bytes, so one byte short and one byte extra are both tried.
    const std::string body = whole.substr(4);
    files.push_back({"71 bytes", CircuitContent::Blob(body.substr(0, 71))});
    files.push_back({"73 bytes", CircuitContent::Blob(body + '\0')});
    // A negative, a wrong and a huge count in front of a correct body.
    for (const std::int32_t count : {-1, 7, 0x7FFFFFFF})
        files.push_back(
            {"count " + std::to_string(count), MiniGameStateWriter::IntArray(count, {}) + body});
    // Out-of-range phase, level and replay step values.
    files.push_back({"phase 5", CircuitContent::CircuitState(5, 1, {}, 1)});
    files.push_back({"phase -1", CircuitContent::CircuitState(-1, 1, {}, 1)});
    files.push_back({"level 3", CircuitContent::CircuitState(1, 3, {}, 1)});
    files.push_back({"level -1", CircuitContent::CircuitState(1, -1, {}, 1)});
    files.push_back({"replay step -1", CircuitContent::CircuitState(1, 1, {}, -1)});
    std::string flag2 = whole;
    // A flag byte set to 2.
    flag2[12] = 2;
    files.push_back({"flag 2", flag2});
    for (const auto& file : files)
    {
        SCOPED_TRACE(file.name);
        Restart();
        // Base info with all flags clear, so only the game's own file varies.
        m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
        m_harness->WriteStateFile(kName, "Circuit.mgs", file.bytes);
        // Cleared first so the warning count covers this Open only.
        m_harness->ClearLog();
        m_harness->Open();
        EXPECT_TRUE(LitLamps().empty());
        EXPECT_EQ(1, Game().GetLevel());
        EXPECT_EQ(Gameplay::kFadeIn, Game().GetPhase());
        EXPECT_FALSE(Game().IsActive());
        EXPECT_EQ(1u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING))
            << ZephraEngine::WideToNarrow(m_harness->FirstLine(ZephraEngine::MESSAGE_WARNING));
    }
    // An empty blob restores the flags only; level 0 is a finished game.
    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", MiniGameStateWriter::BaseInfo(0, 0, 0));
    m_harness->WriteStateFile(kName, "Circuit.mgs", CircuitContent::Blob(""));
    m_harness->ClearLog();
    m_harness->Open();
    EXPECT_FALSE(Game().IsActive());
    EXPECT_EQ(1, Game().GetLevel());
    EXPECT_EQ(0u, m_harness->CountLines(ZephraEngine::MESSAGE_WARNING));
}

// Each malformed field aborts Open with a message naming the file and the offending element of
// level 1.
TEST(CircuitMinigame, ContentFaultsAbortNamingTheFileAndTheElement)
{
    const std::wstring file =
        L"Mini game 'second_floor': level file 'data\\mini_games\\second_floor\\field.xml' ";
    const auto level = [](const std::string& element)
    { return "<field><level level=\"1\">" + element + "</level></field>"; };
    const struct
    {
        const char* name;
        std::string field;
        std::wstring text;
    } rows[] = {
        {"no root", " ", file + L"has no root element!"},
        {"c x 0", level("<c x=\"0\" y=\"1\" number=\"1\"/>"),
         file + L"places <c x=\"0\" y=\"1\"> of level 1 off the board!"},
        {"c x 6", level("<c x=\"6\" y=\"1\"/>"),
         file + L"places <c x=\"6\" y=\"1\"> of level 1 off the board!"},
        {"c y 0", level("<c x=\"1\"/>"),
         file + L"places <c x=\"1\" y=\"0\"> of level 1 off the board!"},
        {"h y 6", level("<h x=\"1\" y=\"6\"/>"),
         file + L"places <h x=\"1\" y=\"6\"> of level 1 off the board!"},
        {"h x 6", level("<h x=\"6\" y=\"0\"/>"),
         file + L"places <h x=\"6\" y=\"0\"> of level 1 off the board!"},
        {"v x 7", level("<v x=\"7\" y=\"1\"/>"),
         file + L"places <v x=\"7\" y=\"1\"> of level 1 off the board!"},
        {"v y 0", level("<v x=\"6\" y=\"0\"/>"),
         file + L"places <v x=\"6\" y=\"0\"> of level 1 off the board!"},
    };
    // Attributes left out print as 0, so <c x="1"/> is reported with y="0".
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        Install(harness, row.field);
        EXPECT_EQ(row.text, SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }
    {
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        // With an empty field the file is never written, and only its name is checked in the
        // message.
        Install(harness, "");
        const std::wstring text = SceneTestSystem::AbortMessage([&] { harness.Open(); });
        EXPECT_NE(std::wstring::npos, text.find(L"field.xml")) << ZephraEngine::WideToNarrow(text);
    }
    for (const char* missing : {Gameplay::kBackLayer, Gameplay::kResetLayer})
    {
        MiniGameHarness harness;
        ASSERT_TRUE(harness.Ok());
        // Installs only the other of the two required layers.
        const std::string other = std::string(missing) == Gameplay::kBackLayer
                                      ? Gameplay::kResetLayer
                                      : Gameplay::kBackLayer;
        Install(harness, CircuitContent::TwoLevelField(), {other});
        EXPECT_EQ(L"Mini game 'second_floor': cannot find layer '" +
                      ZephraEngine::NarrowToWide(missing) + L"'!",
                  SceneTestSystem::AbortMessage([&] { harness.Open(); }));
    }
}

// A thousand seeded clicks on lamps round level 1's squares. Counts are checked after each click,
// and now and then the game is saved and reopened; a solved board restarts the run.
TEST_F(CircuitMinigameTest, RandomPlayKeepsTheCountsAndReopensTheSame)
{
    OpenPlaying();
    // The fixed seed keeps the click sequence reproducible.
    std::mt19937 random(47);
    // Mostly the first level's lamps round its squares, so loops close.
    std::vector<int> lamps = {1, 12, 16, 17, 22, 23, 24, 29, 30, 35, 48, 53, 54, 59, 3, 40};
    for (const int lamp : CircuitContent::kLevel1Solution)
        lamps.push_back(lamp);
    for (int click = 0; click < 1000; ++click)
    {
        ClickLamp(lamps[random() % lamps.size()]);
        // Zero to two frames between clicks, so some clicks follow one another with no frame
        // between.
        m_harness->Step(static_cast<int>(random() % 3));
        if (Game().GetPhase() != Gameplay::kPlay)
        {
            // Solved: start the first level again in a fresh run.
            ASSERT_EQ(Gameplay::kSolved, Game().GetPhase());
            Restart();
            OpenPlaying();
            continue;
        }
        ExpectCounts(kLevel1Squares);
        // About one click in fifty saves and reopens.
        if (random() % 50 == 0)
        {
            const std::vector<int> before = LitLamps();
            m_harness->Close();
            ASSERT_TRUE(m_harness->Save());
            const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
            const std::string own = m_harness->ReadStateFile(kName, "Circuit.mgs");
            Restart();
            m_harness->WriteStateFile(kName, "base_info.mgs", base);
            m_harness->WriteStateFile(kName, "Circuit.mgs", own);
            m_harness->Open();
            ASSERT_EQ(before, LitLamps());
            ASSERT_EQ(Gameplay::kPlay, Game().GetPhase());
        }
        // ASSERTs inside helpers leave only the helper, so the loop stops here.
        if (HasFatalFailure())
            return;
    }
}

TEST_F(CircuitMinigameTest, ALitLampShowsItsLight)
{
    OpenPlaying();
    ClickLamp(1);
    // Draws after the light has settled, then reads pixels at lamp 1, lit, and lamp 4, off.
    m_harness->Step(15);
    m_harness->System().Draw();
    const ContentKit::Point lit = LampPoint(1);
    const ContentKit::Point off = LampPoint(4);
    EXPECT_EQ(kLightColour, m_harness->System().At(lit.x, lit.y));
    EXPECT_EQ(kLampColour, m_harness->System().At(off.x, off.y));
}

TEST_F(CircuitMinigameTest, AReplaySavedHalfwayFinishesAsASkip)
{
    OpenPlaying();
    Game().Complete(true);
    // 45 frames into the skip on level 1 reach replay step 2.
    m_harness->Step(45);
    ASSERT_EQ(Gameplay::kReplay, Game().GetPhase());
    ASSERT_EQ(2, Game().GetReplayStep());
    m_harness->Close();
    ASSERT_TRUE(m_harness->Save());
    const std::string base = m_harness->ReadStateFile(kName, "base_info.mgs");
    const std::string own = m_harness->ReadStateFile(kName, "Circuit.mgs");

    Restart();
    m_harness->WriteStateFile(kName, "base_info.mgs", base);
    m_harness->WriteStateFile(kName, "Circuit.mgs", own);
    m_harness->Open();
    // The two lamps lit before saving come back, and the replay continues from there.
    EXPECT_EQ((std::vector<int>{0, 5}), LitLamps());
    m_harness->Step(65);
    // 65 more frames light lamps 6 and 11 and finish the replay as a skip.
    EXPECT_EQ((std::vector<int>{0, 5, 6, 11}), LitLamps());
    EXPECT_TRUE(Game().IsCompleted());
    EXPECT_TRUE(Game().WasSkipped());
    EXPECT_EQ("", m_harness->Var("_complete_mini_game-second_floor"));
}
