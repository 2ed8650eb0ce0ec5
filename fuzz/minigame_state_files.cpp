// The input as a minigame's own state file: the first byte picks the game,
// the rest is the file. It is loaded beside a valid "base_info.mgs" and set
// on a game made from valid content, which then runs 10 frames. A damaged
// file must leave the starting position; nothing may escape, crash, hang or
// allocate wildly.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/StringUtils.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/HeadlessCardPairs.h"
#include "fuzz/HeadlessMiniGame.h"
#include "fuzz/HeadlessSceneMiniGame.h"
#include "fuzz/MiniGameAndAchievementFiles.h"
#include "game/minigames/CirclesMiniGame.h"
#include "game/minigames/CircuitMinigame.h"
#include "game/minigames/CircuitState.h"
#include "game/minigames/ColonyOfAntsMinigame.h"
#include "game/minigames/ColonyOfAntsState.h"
#include "game/minigames/KeyPairs.h"
#include "game/minigames/KeyPairsState.h"
#include "game/minigames/MiniGameCirclesState.h"
#include "game/minigames/MirrorPuzzle.h"
#include "game/minigames/MirrorPuzzleState.h"
#include "game/minigames/PlSwitcherState.h"
#include "game/minigames/PlatformSwitcher.h"
#include "game/minigames/RotationPuzzle.h"
#include "game/minigames/RotationPuzzleState.h"
#include "game/minigames/Spiders.h"
#include "game/minigames/SpidersChess.h"
#include "game/minigames/SpidersChessState.h"
#include "game/minigames/SpidersState.h"
#include "game/minigames/SubDrawer.h"
#include "game/minigames/SubDrawerState.h"
#include "game/minigames/TreasuryState.h"
#include "tests/support/minigames/CircuitContent.h"
#include "tests/support/minigames/ContentKit.h"
#include "tests/support/minigames/RotationContent.h"
#include "tests/support/minigames/SpidersChessContent.h"
#include "tests/support/minigames/SwitcherContent.h"

namespace
{

// Writes the bytes under the given name in the scratch folder that every state loader below reads
// from; truncating means a short input leaves nothing of an earlier run's longer file behind.
void WriteFile(const std::string& name, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(FuzzSavedGame::ScratchFolder() + "/" + name,
                       std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Restores the fuzzed circles state onto a game built from a fixed configuration made by the
// content kit, runs 10 frames and checks the places and the replay step.
void Circles(const std::uint8_t* data, std::size_t size)
{
    using TheGame::CirclesMiniGame::Gameplay;
    // Static, so the configuration text is built once for all runs; only the FuzzFile holding it
    // is remade each run.
    static const std::string config = TestSupport::ContentKit::SolvableCirclesConfig({0, 3, 6});
    const FuzzFile configFile(reinterpret_cast<const std::uint8_t*>(config.data()), config.size());
    TestSupport::HeadlessMiniGame host;
    // The file must be written before Load, which reads it from the folder rather than from
    // memory.
    WriteFile("circles_states.mgs", data, size);
    TheGame::CirclesMiniGame::MiniGameCirclesState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    host.Variables().SetVar(Gameplay::kActivateVariable, "1");
    auto& game = dynamic_cast<Gameplay&>(
        host.Make("workshop_sub_table_minigame", "workshop_sub_table_minigame",
                  {{"config_file_name", configFile.ContentName()}}));
    // The state is applied only after Make, so it lands on a game that already has its
    // configuration; the frames that follow then run from the restored position.
    game.SetState(state);
    host.Frames(10);
    // Whatever was restored, the places hold each chip once and the replay
    // step stays within the sequence.
    std::vector<bool> seen(Gameplay::kPlaces);
    // The places must hold a permutation of chips 0 to kPlaces - 1; the range test comes before
    // the seen lookup, so a chip out of range traps instead of indexing past the vector. With
    // places holding 2, 0, 2 the second 2 finds seen[2] set and traps.
    for (const auto& place : game.GetPlaces())
    {
        if (place.chip < 0 || place.chip >= Gameplay::kPlaces || seen[place.chip])
            __builtin_trap();
        seen[place.chip] = true;
    }
    // The step may equal the sequence size, as when the replay has run to its end, but never go
    // past it or below 0.
    if (game.GetReplayStep() < 0 ||
        game.GetReplayStep() > static_cast<std::int32_t>(game.GetSkipSequence().size()))
        __builtin_trap();
}

// The scratch folder in the wide form that the state loaders take.
std::wstring StateFolder()
{
    return ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder());
}

// Restores a key-pairs state, runs 10 frames, then counts where every fuse is held to check that
// none was lost or doubled.
void KeyPairs(const std::uint8_t* data, std::size_t size)
{
    using namespace TheGame::KeyPairs;
    TestSupport::HeadlessMiniGame host;
    // The game needs this layer from its scene, which the headless host only has when it is named
    // here.
    host.UseScene({Gameplay::kAllPlacedLayer});
    WriteFile("KeyPairsState.mgs", data, size);
    State state;
    state.Load(StateFolder());
    host.Variables().SetVar(Gameplay::kCanStartVariable, "1");
    auto& game = dynamic_cast<Gameplay&>(
        host.Make("electroboard", "sewer_electroboard_key_pairs_minigame", {}));
    game.SetState(state);
    host.Frames(10);
    // Each fuse lies in exactly one place: a restored stroke has finished.
    int places[Gameplay::kFuses] = {};
    for (std::int32_t i = 0; i < Gameplay::kFuses; ++i)
    {
        if (const Fuse* fuse = game.GetSocket(i).fuse)
            ++places[fuse->number];
    }
    for (const Slider* slider : {&game.GetCarriage().sliderA, &game.GetCarriage().sliderB})
    {
        // After 10 frames no slider may still be moving, so a stroke that was restored half done
        // must have finished.
        if (slider->mode != Slider::kIdle)
            __builtin_trap();
        for (const Fuse* fuse : {slider->carried, slider->fuseInWork})
        {
            if (fuse != nullptr)
                ++places[fuse->number];
        }
    }
    // A count of 0 means a fuse vanished and 2 means it is held in two places; each must be 1.
    for (const int count : places)
    {
        if (count != 1)
            __builtin_trap();
    }
    // The carriage index is inclusive at both ends: 0 and kLastPosition are both legal.
    if (game.GetCarriage().index < 0 || game.GetCarriage().index > Gameplay::kLastPosition)
        __builtin_trap();
}

// Restores an ants state onto the hallway game with all its layers and checks, after 40 frames,
// the cell, the phase and the skip step.
void ColonyOfAnts(const std::uint8_t* data, std::size_t size)
{
    using TheGame::ColonyOfAntsMinigame::Gameplay;
    TestSupport::HeadlessMiniGame host;
    host.UseScene({Gameplay::kLayers.begin(), Gameplay::kLayers.end()});
    WriteFile("ColonyOfAnts.mgs", data, size);
    TheGame::ColonyOfAntsMinigame::ColonyOfAntsState state;
    state.Load(StateFolder());
    auto& game =
        dynamic_cast<Gameplay&>(host.Make("hallway", "university_hallway_ants_minigame", {}));
    game.SetState(state);
    host.Frames(40);
    const Gameplay::Cell& cell = game.GetCell();
    // The passability test takes doubled coordinates, so cell (3, 1) is tested at (6, 2); the
    // phase must lie from kPlay through kSkipDone and the skip step from 0 through kSkipSteps.
    if (!Gameplay::IsPassable(2 * cell.x, 2 * cell.y) || game.GetPhase() < Gameplay::kPlay ||
        game.GetPhase() > Gameplay::kSkipDone || game.GetSkipStep() < 0 ||
        game.GetSkipStep() > Gameplay::kSkipSteps)
        __builtin_trap();
}

// Restores a circuit state onto a board made from the two-level test field, then checks phase,
// level, replay step and square counts after 40 frames.
void Circuit(const std::uint8_t* data, std::size_t size)
{
    using TheGame::CircuitMinigame::Gameplay;
    TestSupport::HeadlessMiniGame host;
    // The level file is read by its fixed name, so it must be written before Make.
    host.WriteContent(Gameplay::kLevelFile, TestSupport::CircuitContent::TwoLevelField());
    host.UseScene({Gameplay::kBackLayer, Gameplay::kResetLayer});
    WriteFile("Circuit.mgs", data, size);
    TheGame::CircuitMinigame::State state;
    state.Load(StateFolder());
    auto& game = dynamic_cast<Gameplay&>(host.Make("second_floor", "second_floor_minigame", {}));
    game.SetState(state);
    host.Frames(40);
    // Levels 0 through 2 are accepted; the replay step is bounded only below.
    if (game.GetPhase() < Gameplay::kFadeIn || game.GetPhase() > Gameplay::kFinish ||
        game.GetLevel() < 0 || game.GetLevel() > 2 || game.GetReplayStep() < 0)
        __builtin_trap();
    // Outside the solved fade, each square's count is its number less its
    // lit lamps, never below 0.
    if (game.GetPhase() == Gameplay::kSolved)
        return;
    // Each square's remaining count must not go negative, whatever lamps the restored state lit.
    for (const auto& cell : game.GetCells())
    {
        if (cell->count < 0)
            __builtin_trap();
    }
}

// Restores a mirror-puzzle state onto a game whose layout holds two points, and checks that every
// piece's state stays in the enum's range.
void Mirror(const std::uint8_t* data, std::size_t size)
{
    using TheGame::MirrorPuzzle::Gameplay;
    static const std::string layout = "<layout><p value=\"10 20\"/><p value=\"300 40\"/></layout>";
    const FuzzFile layoutFile(reinterpret_cast<const std::uint8_t*>(layout.data()), layout.size());
    TestSupport::HeadlessMiniGame host;
    WriteFile("puzzle_pieces_states.mgs", data, size);
    TheGame::MirrorPuzzle::MirrorPuzzleState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    host.Variables().SetVar(Gameplay::kActivateVariable, "1");
    auto& game = dynamic_cast<Gameplay&>(
        host.Make("mirror_room", "mirror_puzzle", {},
                  {{"config", {{"layout_file_name", layoutFile.ContentName()}}, {}, {}}}));
    game.SetState(state);
    host.Frames(10);
    // Every piece index up to kPieces is checked, so a piece the state never mentioned must still
    // hold a state in range.
    for (std::int32_t i = 0; i < Gameplay::kPieces; ++i)
    {
        const std::int32_t pieceState = game.GetPiece(i).state;
        if (pieceState < TheGame::MirrorPuzzle::PIECE_NEW ||
            pieceState > TheGame::MirrorPuzzle::PIECE_FLYING_HOME)
            __builtin_trap();
    }
}

// Restores a rotation state onto a game built from an empty list in the test configuration and
// checks each piece's turn and angle.
void Rotation(const std::uint8_t* data, std::size_t size)
{
    using TheGame::RotationPuzzle::Gameplay;
    static const std::string config = TestSupport::RotationContent::Config({});
    const FuzzFile configFile(reinterpret_cast<const std::uint8_t*>(config.data()), config.size());
    TestSupport::HeadlessMiniGame host;
    WriteFile("RotationPuzzleState.mgs", data, size);
    TheGame::RotationPuzzle::State state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    // The activation variable is already "done" when the game is made, before the state is
    // applied.
    host.Variables().SetVar(TestSupport::RotationContent::kActivationVariable, "done");
    auto& game = dynamic_cast<Gameplay&>(host.Make(
        "rotation", "rotation_puzzle_minigame", {{"config_file_name", configFile.ContentName()}}));
    game.SetState(state);
    host.Frames(10);
    for (std::size_t i = 0; i < game.GetPieceCount(); ++i)
    {
        const TheGame::RotationPuzzle::Piece& piece = game.GetPiece(i);
        // A rotation counts quarter turns 0 to 3; the angle must be finite, so a NaN or infinity
        // carried over from the file traps.
        if (piece.rotation < 0 || piece.rotation > 3 || !std::isfinite(piece.angle))
            __builtin_trap();
    }
}

// Restores a platform-switcher state, plays 10 frames, skips, plays 30 more, then checks the
// counters, the line count and the path back to the start.
void Switcher(const std::uint8_t* data, std::size_t size)
{
    using TheGame::PlatformSwitcher::Board;
    using TheGame::PlatformSwitcher::Gameplay;
    static const std::string config = TestSupport::SwitcherContent::Config();
    WriteFile("PlSwitcher.mgs", data, size);
    TheGame::PlatformSwitcher::PlSwitcherState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    // The switcher reads its configuration from this fixed path, so the file has to be in place
    // before the host makes the game.
    TestSupport::UseContentFile("data/mini_games/portal_switcher/cfg.xml",
                                reinterpret_cast<const std::uint8_t*>(config.data()),
                                config.size());
    TestSupport::HeadlessMiniGame host;
    auto& game =
        dynamic_cast<Gameplay&>(host.Make("alley", "alley_platform_switcher_minigame", {}));
    game.SetState(state);
    host.Frames(10);
    game.Complete(true);
    host.Frames(30);
    // Whatever was restored, the walk leads back to the start once and the
    // counters stay within the configuration.
    const Board& board = game.GetBoard();
    // Colours are numbered from 1 through kColours; each counter must lie between 0 and the count
    // configured for that colour.
    for (std::int32_t colour = 1; colour <= Board::kColours; ++colour)
        if (board.GetCounter(colour) < 0 || board.GetCounter(colour) > board.GetConfigured(colour))
            __builtin_trap();
    if (game.GetLineCount() >= static_cast<std::size_t>(Board::kCells))
        __builtin_trap();
    std::int32_t steps = 0;
    // Follows the previous-cell links from the current cell back to kStart; the step limit turns a
    // cycle in restored links into a trap rather than a hang, and at < 0 traps before GetCell
    // reads it. A cell whose link points to itself loops until steps exceeds kCells.
    for (std::int32_t at = board.GetCurrent(); at != Board::kStart; ++steps)
    {
        if (at < 0 || steps > Board::kCells)
            __builtin_trap();
        at = Board::IndexOf(board.GetCell(at).prevColumn, board.GetCell(at).prevRow);
    }
}

// The treasury's file alone: its game needs a scene the host has not. A
// file read whole holds a pair per count.
void Treasury(const std::uint8_t* data, std::size_t size)
{
    WriteFile("treasury_minigame.mgs", data, size);
    TheGame::TreasuryMinigame::TreasuryState state;
    // Load reports whether the file was read whole.
    const bool loaded = state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    // A failed load must leave no positions behind.
    if (!loaded && !state.GetPositions().empty())
        __builtin_trap();
    // A whole file is a 4-byte count and 8 bytes per position: three positions mean exactly 28
    // bytes.
    if (loaded && size != 4 + 8 * state.GetPositions().size())
        __builtin_trap();
}

// Restores a chess state onto a game whose board is built from three text rows with a rook, skips
// it, and checks that every chip and its cell point at each other.
void Chess(const std::uint8_t* data, std::size_t size)
{
    using TheGame::SpidersChess::Gameplay;
    static const std::string config = TestSupport::SpidersChessContent::Config(
        {"G . 1", ". # .", "S 2 ."}, TestSupport::SpidersChessContent::kRook);
    const FuzzFile configFile(reinterpret_cast<const std::uint8_t*>(config.data()), config.size());
    TestSupport::HeadlessMiniGame host;
    WriteFile("SpidersChessState.mgs", data, size);
    TheGame::SpidersChess::State state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    host.Variables().SetVar(Gameplay::kActivateVariable, "done");
    auto& game =
        dynamic_cast<Gameplay&>(host.Make("basement_chess", "basement_spiders_chess",
                                          {{"config_file_name", configFile.ContentName()}}));
    game.SetState(state);
    host.Frames(5);
    game.Complete(true);
    host.Frames(80);
    // Whatever was restored, every chip stands on its own cell.
    const auto& field = game.GetField();
    // The link must hold both ways: the chip names a cell in range and that cell names the same
    // chip back.
    for (std::int32_t chip = 0; chip < field.GetChipCount(); ++chip)
    {
        const std::int32_t cell = field.GetChipCell(chip);
        if (cell < 0 || cell >= field.GetCellCount() || field.GetCell(cell).chip != chip)
            __builtin_trap();
    }
}

// The drawer plays on its scene's layers, which the headless host has not:
// its file is loaded alone, and must come back empty or a whole arrangement.
void SubDrawerFile(const std::uint8_t* data, std::size_t size)
{
    using TheGame::SubDrawer::SubDrawerState;
    WriteFile("SubDrawer.mgs", data, size);
    SubDrawerState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    const std::vector<std::uint8_t>& blob = state.GetBlob();
    if (blob.empty())
        return;
    // A blob that is not empty must be exactly kBlobSize bytes.
    if (blob.size() != SubDrawerState::kBlobSize)
        __builtin_trap();
    std::vector<std::int32_t> pieces;
    // Decodes little-endian 32-bit values, so bytes 01 00 00 00 give 1; the top byte is widened to
    // unsigned before the shift of 24 so that a byte of 0x80 or more does not shift into an int's
    // sign bit.
    for (std::size_t i = 0; i < blob.size(); i += 4)
        pieces.push_back(
            static_cast<std::int32_t>(blob[i] | (blob[i + 1] << 8) | (blob[i + 2] << 16) |
                                      (static_cast<std::uint32_t>(blob[i + 3]) << 24)));
    if (!TheGame::SubDrawer::IsArrangement(pieces))
        __builtin_trap();
}

// The rocks game plays on its scene's layers too: its file is loaded alone
// and read by the rules, which take a position with every rock once or
// nothing.
void RocksFile(const std::uint8_t* data, std::size_t size)
{
    using namespace TheGame::Spiders;
    WriteFile("Spiders.mgs", data, size);
    SpidersState state;
    state.Load(ZephraEngine::NarrowToWide(FuzzSavedGame::ScratchFolder()));
    // Starting from StartBoard lets a failed read be compared with the untouched starting
    // position.
    Board board = StartBoard();
    if (!ReadBoard(state.GetBlob(), board))
    {
        // The boards are compared through their written form, so a failed read must leave every
        // byte of the start position.
        if (WriteBoard(board) != WriteBoard(StartBoard()))
            __builtin_trap();
        return;
    }
    // A read that succeeds must account for every rock and write back exactly the bytes it was
    // read from.
    if (!RocksAccounted(board) || WriteBoard(board) != state.GetBlob())
        __builtin_trap();
    for (std::int32_t basket = 0; basket < kBaskets; ++basket)
    {
        // Each basket is worked once, and afterwards the rocks must still add up and the tongs
        // facing that basket must be posed at it.
        TakeOrPut(board, basket);
        if (!RocksAccounted(board) || board.tongs[FacingTongs(board, basket)].pose != basket)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to pick a game with.
    if (size == 0)
        return 0;
    UseRootFileManager();
    // Rewritten on every run before any case, so every loader finds the same base file beside its
    // own, whatever an earlier input left there.
    const std::uint8_t flags[] = {0, 1, 0};
    WriteFile("base_info.mgs", flags, sizeof flags);
    // One case per game; later games add theirs.
    switch (data[0] % 16)
    {
    // data[0] % 16 maps every byte value onto one of the 16 cases, so every input reaches a game;
    // a first byte of 35 gives 3 and picks the ants game.
    case 0:
        Circles(data + 1, size - 1);
        break;
    case 1:
        // The card-pairs, gears, honeycomb, runes and elements-barrier cases are run by their
        // helpers in TestSupport with the same remaining bytes.
        TestSupport::CardPairsStateCase(data + 1, size - 1);
        break;
    case 2:
        KeyPairs(data + 1, size - 1);
        break;
    case 3:
        ColonyOfAnts(data + 1, size - 1);
        break;
    case 4:
        Circuit(data + 1, size - 1);
        break;
    case 5:
        Mirror(data + 1, size - 1);
        break;
    case 6:
        Rotation(data + 1, size - 1);
        break;
    case 7:
        Switcher(data + 1, size - 1);
        break;
    case 8:
        TestSupport::GearsStateCase(data + 1, size - 1);
        break;
    case 9:
        TestSupport::HoneyCombStateCase(data + 1, size - 1);
        break;
    case 10:
        Treasury(data + 1, size - 1);
        break;
    case 11:
        Chess(data + 1, size - 1);
        break;
    case 12:
        SubDrawerFile(data + 1, size - 1);
        break;
    case 13:
        TestSupport::RunesStateCase(data + 1, size - 1);
        break;
    case 14:
        RocksFile(data + 1, size - 1);
        break;
    case 15:
        TestSupport::ElementsBarrierStateCase(data + 1, size - 1);
        break;
    }
    return 0;
}
