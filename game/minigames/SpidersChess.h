#pragma once

// A sliding-piece puzzle: gold and silver chips on a field of cells. A chip
// slides along a configured direction up to the next chip; stopping on a
// cell the other colour attacks is refused. Solved when every slot cell
// holds its colour. Scene scripts reveal hidden chips and start the game
// through "basement_activate_minigame_var"; a skip flies the chips to the
// slots.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/minigames/SpidersChessField.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace ZephraEngine
{
class GUIWindow;
}

namespace TheGame::SpidersChess
{

enum Motion : std::int32_t
{
    MOTION_IDLE = 0,
    MOTION_MOVE = 1,
    MOTION_THERE_AND_BACK = 2,
    MOTION_LUNGE = 3,
    MOTION_CURVE = 4,
};

struct Chip
{
    Chip();
    ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // Index in the field.
    std::int32_t index = 0;
    ZephraEngine::GUIWindow* window = nullptr;
    std::unique_ptr<GameTools::Sprite2D> sprite;
    std::unique_ptr<GameTools::Sprite2D> pushSprite;
    std::unique_ptr<GameTools::Sprite2D> lightSprite;
    std::int32_t motion = MOTION_IDLE;
    bool shown = false;
    bool push = false;
    bool light = false;
    ZephraEngine::Vector2 start;
    ZephraEngine::Vector2 target;
    float t = 0.0f;
    float speed = 0.0f;
    std::int32_t colour = Field::kGold;
};

// What a cell shows: none on a locked cell.
struct CellView
{
    CellView();
    ~CellView();
    CellView(const CellView&) = delete;
    CellView& operator=(const CellView&) = delete;

    std::unique_ptr<GameTools::Sprite2D> selectionSprite;
    ZephraEngine::GUIWindow* clickArea = nullptr;
};

// The configuration file, checked.
struct Config
{
    struct Cell
    {
        bool locked = false;
        std::int32_t chip = 0;
        std::int32_t slot = 0;
        bool show = false;
    };
    ZephraEngine::Vector2 windowPosition;
    ZephraEngine::Vector2 cellSize;
    ZephraEngine::Vector2 chipOffset;
    std::uint32_t width = 0;
    std::uint32_t rows = 0;
    // Row-major.
    std::vector<Cell> cells;
    std::vector<std::pair<std::int32_t, std::int32_t>> directions;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::uint32_t kMaxSide = 64;
    static constexpr std::int32_t kMaxStep = 64;
    static constexpr const char* kTexturePack = "basement_sub_case/items";
    static constexpr const char* kActivateVariable = "basement_activate_minigame_var";
    static constexpr const char* kGoodSound = "sounds/mini_games/basement_sub_case/good_move";
    static constexpr const char* kWrongSound = "sounds/mini_games/basement_sub_case/wrong_move";

    // The configuration's root: `window`, `field` (rows of cells, at most
    // 64 x 64, each row as long as the first, chips 0 to 2) and
    // `directions` (steps -64 to 64). Empty fault on success.
    static Config ReadConfig(GameTools::XMLNode<char>& root, std::wstring& fault);

    // A configuration that cannot be read ends the program naming the file
    // and the fault.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // A skip moves each chip that has a slot of its colour there.
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // Cells whose count is not the chips', or that name a cell off the field
    // or one cell twice, are refused whole with one error line; none keeps
    // the start. The flags apply either way.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    const Field& GetField() const { return m_field; }
    const Chip& GetChip(std::int32_t index) const { return *m_chips[index]; }
    std::size_t GetChipCount() const { return m_chips.size(); }
    const CellView& GetCellView(std::int32_t index) const { return *m_cellViews[index]; }
    // The selected chip's index, or -1.
    std::int32_t GetSelectedChip() const { return m_selectedChip; }
    std::size_t GetHiddenCount() const { return m_hiddenChips.size(); }
    // Where a chip stands on the cell, in the root window.
    ZephraEngine::Vector2 CellPlace(std::int32_t cell) const;
    ZephraEngine::GUIWindow* GetRoot() const { return m_root; }

private:
    Config ReadConfiguration() const;
    void BuildCell(std::int32_t index, const Config::Cell& entry);
    void BuildChip(std::int32_t cell, std::int32_t colour, bool show);
    void Activate();
    void Click();
    void TryMove();
    void StartMotion(Chip& chip, const ZephraEngine::Vector2& target, float speed,
                     std::int32_t motion);
    void UpdateChip(Chip& chip, float frameTime);
    bool IsIdle(const Chip& chip) const { return chip.motion == MOTION_IDLE; }

    ZephraEngine::GUIWindow* m_root = nullptr;
    Field m_field;
    std::vector<std::unique_ptr<CellView>> m_cellViews;
    ZephraEngine::Vector2 m_cellSize;
    ZephraEngine::Vector2 m_chipOffset;
    std::vector<std::unique_ptr<Chip>> m_chips;
    std::vector<Chip*> m_hiddenChips;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_directions;
    std::int32_t m_selectedChip = -1;
    std::string* m_activate = nullptr;
};

} // namespace TheGame::SpidersChess
