#pragma once

// A loop-drawing number puzzle over several levels: 6 x 6 points joined by
// 60 lamps, numbered squares between them. A click turns a lamp on or off;
// when the lit lamps close a loop, every lamp off it goes out, and a loop
// that gives each numbered square exactly its number of lit lamps solves the
// level. After the last level the game completes; a skip lights the current
// level's solution lamp by lamp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
}

namespace ZephraEngine
{
class GUIWindow;
}

namespace TheGame::CircuitMinigame
{

struct NumberCell
{
    NumberCell();
    ~NumberCell();
    NumberCell(const NumberCell&) = delete;
    NumberCell& operator=(const NumberCell&) = delete;

    // The square's number minus its lit lamps.
    std::int32_t count = 0;
    std::unique_ptr<GameTools::Sprite2D> sprite;
};

struct Edge
{
    Edge();
    ~Edge();
    Edge(const Edge&) = delete;
    Edge& operator=(const Edge&) = delete;

    // Whether the cursor lies on the lamp's lit part.
    bool HitTest() const;

    bool on = false;
    std::unique_ptr<GameTools::Sprite2D> lamp;
    // A child of the lamp, so it goes first.
    std::unique_ptr<GameTools::Sprite2D> light;
    std::int32_t pointA = 0;
    std::int32_t pointB = 0;
    NumberCell* cellA = nullptr;
    NumberCell* cellB = nullptr;
    // 0: not part of the solution.
    std::int32_t solutionOrder = 0;
};

struct Node
{
    bool mark = false;
    std::int32_t searchPosition = 0;
    // The lamps touching the point, in the order they were made.
    std::vector<std::int32_t> edges;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kEdges = 60;
    static constexpr std::int32_t kPoints = 36;
    static constexpr std::int32_t kSide = 6;
    static constexpr std::int32_t kStateSize = 72;
    static constexpr const char* kLevelFile = "data\\mini_games\\second_floor\\field.xml";
    static constexpr const char* kShaderFolder = "the_second_floor_of_the_university_sub_minigame/";
    static constexpr const char* kLampSound = "sounds/mini_games/second_floor_minigame/lamp";
    static constexpr const char* kContourSound = "sounds/mini_games/second_floor_minigame/contour";
    static constexpr const char* kCompleteSound =
        "sounds/mini_games/second_floor_minigame/complete";
    static constexpr const char* kCompleteVariable = "complete_second_floor_minigame";
    static constexpr const char* kBackLayer = "back";
    static constexpr const char* kResetLayer = "reset_button";

    enum Phase : std::int32_t
    {
        kFadeIn = 0,
        kPlay = 1,
        kSolved = 2,
        kReplay = 3,
        kFinish = 4,
    };

    // The level file is read and checked whole here: a missing file, one
    // without a root or a coordinate off the board ends the program naming
    // the file and the element. So does a missing "back" or "reset_button"
    // layer.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // Records the flag; a skip replays the current level's solution, and
    // the finishing phase completes the game.
    void Complete(bool skipped) override;
    void SoftReset() override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // A blob that is not 72 bytes, or holds a phase, level, lamp flag or
    // replay step the game cannot have, is refused whole with one error
    // line; the flags apply either way. An empty blob restores the flags
    // only.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    // Lamp geometry: horizontal lamp (row 0..5, column 0..4), vertical lamp
    // (row 0..4, column 0..5), and the four lamps around square (row,
    // column): top, left, right, bottom.
    static std::int32_t HorizontalEdge(std::int32_t row, std::int32_t column);
    static std::int32_t VerticalEdge(std::int32_t row, std::int32_t column);
    static std::array<std::int32_t, 4> SquareEdges(std::int32_t row, std::int32_t column);

    std::int32_t GetPhase() const { return m_phase; }
    std::int32_t GetLevel() const { return m_level; }
    std::int32_t GetReplayStep() const { return m_replayStep; }
    const Edge& GetEdge(std::int32_t index) const { return m_edges[index]; }
    const std::vector<std::unique_ptr<NumberCell>>& GetCells() const { return m_cells; }

private:
    struct CellEntry
    {
        std::int32_t row = 0;
        std::int32_t column = 0;
        std::int32_t number = 0;
    };
    struct Level
    {
        std::uint32_t number = 0;
        std::vector<CellEntry> cells;
        // Lamp indices in solution order.
        std::vector<std::int32_t> solution;
    };

    void ReadLevels();
    ZephraEngine::GUIWindow* LayerWindow(const char* layer) const;
    bool IsLoadable(std::int32_t level) const;
    void LoadLevel();
    void SetEdge(Edge& edge, bool on);
    void ClearEdges();
    void SetCellCount(std::int32_t count, NumberCell& cell);
    bool FindLoop(std::int32_t start);
    std::int32_t NextNeighbour(std::int32_t point, std::int32_t previous);
    void LightStep(Edge& edge, float frameTime) const;
    void SetCellAlpha(float alpha);

    std::int32_t m_phase = kFadeIn;
    std::int32_t m_level = 1;
    float m_timer = 0.0f;
    std::int32_t m_replayStep = 1;
    bool m_skipped = false;
    std::array<Edge, kEdges> m_edges;
    std::array<Node, kPoints> m_points;
    std::vector<std::unique_ptr<NumberCell>> m_cells;
    // Every child of the file's root, in document order.
    std::vector<Level> m_levels;
    ZephraEngine::GUIWindow* m_back = nullptr;
    ZephraEngine::GUIWindow* m_resetButton = nullptr;
    std::string* m_complete = nullptr;
};

} // namespace TheGame::CircuitMinigame
