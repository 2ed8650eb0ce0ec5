#pragma once

// A path puzzle on 19 honeycomb cells with three obstacles. A click on a
// free cell next to the marker slides it that way over free cells, passing
// each, until the next cell is passed, an obstacle or off the board; no
// free cell left solves it. A dead end is left to the level's soft reset. A
// skip lays the board again and plays a stored twelve-slide solution.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/IntPoint.h"
#include "engine/core/Vector2.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
class TexturePack;
} // namespace GameTools

namespace ZephraEngine
{
class GUIWindow;
}

namespace TheGame::HoneyComb
{

// Cells are (column, row): x the column, y the row.
using CellPlace = ZephraEngine::IntPoint;

struct Cell
{
    Cell();
    ~Cell();
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    // Made by the GUI manager; released with the cell.
    ZephraEngine::GUIWindow* window = nullptr;
    std::unique_ptr<GameTools::Sprite2D> freePicture;
    std::unique_ptr<GameTools::Sprite2D> passedPicture;
    std::unique_ptr<GameTools::Sprite2D> obstaclePicture;
    std::int32_t state = 0;
    ZephraEngine::Vector2 position;
    std::int32_t mode = 1;
    float fadeTime = 0.0f;
    float fadeLength = 1.0f;
};

struct StepTimer
{
    void Advance(float seconds);
    bool IsFinished() const { return length <= done; }
    float GetProgress() const { return done / length; }

    float done = 0.0f;
    float length = 1.0f;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kRows = 5;
    static constexpr std::array<std::int32_t, kRows> kRowLengths = {3, 4, 5, 4, 3};
    static constexpr std::int32_t kDirections = 6;
    static constexpr std::uint32_t kStateSize = 520;
    static constexpr CellPlace kStart{2, 2};
    static constexpr std::array<std::int32_t, 12> kSolution = {3, 5, 0, 5, 0, 4, 0, 2, 1, 2, 1, 2};
    static constexpr const char* kBoardLayer = "mini_game";
    static constexpr const char* kPack = "mini_games/honeycomb_minigame/items2";
    static constexpr const char* kActivateVariable = "activate_cursor";
    static constexpr const char* kAllowCloseVariable = "honey_comb_allow_to_close";
    static constexpr const char* kMoveSound = "sounds/mini_games/honeycomb/move";
    static constexpr const char* kWrongSound = "sounds/mini_games/honeycomb/wrong";

    enum CellState : std::int32_t
    {
        kHidden = 1,
        kFree = 2,
        kPassed = 3,
        kObstacle = 4,
    };
    enum Phase : std::int32_t
    {
        kWaiting = 1,
        kStartFade = 2,
        kPlay = 3,
        kSlide = 4,
        kReplay = 5,
        kWon = 6,
    };

    // A missing "mini_game" layer ends the program.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // Lays the board again, outside the start (phases 1 and 2).
    void SoftReset() override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // The flags apply either way. An empty blob restores nothing more; one
    // that is not 520 bytes or holds a value the game cannot have is
    // refused whole with one error line.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    static bool IsOnBoard(const CellPlace& place);
    static CellPlace Neighbour(const CellPlace& place, std::int32_t direction);

    std::int32_t GetPhase() const { return m_phase; }
    const CellPlace& GetCurrent() const { return m_current; }
    const CellPlace& GetHovered() const { return m_hovered; }
    std::int32_t GetDirection() const { return m_direction; }
    std::int32_t GetReplayStep() const { return m_replayStep; }
    bool IsDeadEndSounded() const { return m_deadEndSounded; }
    const Cell& GetCell(const CellPlace& place) const { return *m_cells[place.y][place.x]; }
    ZephraEngine::GUIWindow* GetMarkerWindow() const { return m_markerWindow; }
    const GameTools::Sprite2D& GetMarker(std::size_t which) const { return *m_marker[which]; }
    const GameTools::Sprite2D& GetArrow(std::int32_t direction, bool highlighted) const
    {
        return *(highlighted ? m_arrowsOn : m_arrowsOff)[direction];
    }

    enum MarkerSprite : std::size_t
    {
        kMarker = 0,
        kDeadEnd = 1,
        kPlace = 2,
        kWonMarker = 3,
    };

private:
    Cell& CellAt(const CellPlace& place) { return *m_cells[place.y][place.x]; }
    bool IsFree(const CellPlace& place) const;
    bool HasFreeNeighbour() const;
    void LayBoard();
    void StartReplay();
    void FindHovered();
    // True when the step was taken.
    bool SlideStep(bool replay);
    void MoveMarker(const ZephraEngine::Vector2& position);
    void ShowMarker(MarkerSprite shown);
    void AllowClose();
    void UpdateCells(float frameTime);
    // Whether the hovered cell is a free neighbour.
    bool UpdateArrows();

    std::int32_t m_phase = kWaiting;
    CellPlace m_current = kStart;
    CellPlace m_hovered{-1, -1};
    std::array<std::array<std::unique_ptr<Cell>, kRows>, kRows> m_cells;
    std::int32_t m_direction = 0;
    StepTimer m_slideTimer;
    CellPlace m_slideTo = kStart;
    CellPlace m_slideFrom = kStart;
    StepTimer m_startTimer;
    std::array<ZephraEngine::GUIWindow*, kDirections> m_arrowWindows{};
    std::array<std::unique_ptr<GameTools::Sprite2D>, kDirections> m_arrowsOff;
    std::array<std::unique_ptr<GameTools::Sprite2D>, kDirections> m_arrowsOn;
    ZephraEngine::GUIWindow* m_markerWindow = nullptr;
    std::array<std::unique_ptr<GameTools::Sprite2D>, 4> m_marker;
    float m_clock = 0.0f;
    std::int32_t m_replayStep = 0;
    bool m_deadEndSounded = false;
    // Set once the skip's replay has begun, so a skip starts it only once.
    bool m_replaying = false;
    std::string* m_activate = nullptr;
    ZephraEngine::GUIWindow* m_parent = nullptr;
    GameTools::TexturePack* m_pack = nullptr;
};

} // namespace TheGame::HoneyComb
