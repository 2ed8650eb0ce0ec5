#pragma once

// A maze under fog: the player leads an ant from its start cell to the
// colony. Four arrow buttons travel with the ant; a button or an arrow key
// runs it along the corridor to the next junction, dead end or edge, and a
// window in the fog follows it. A skip walks the solution by itself.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "game/minigames/Rect.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
}

namespace SceneTools
{
class SceneLayer;
}

namespace ZephraEngine
{
class GUIWindow;
}

namespace TheGame::ColonyOfAntsMinigame
{

struct ArrowButton
{
    ArrowButton();
    ~ArrowButton();
    ArrowButton(const ArrowButton&) = delete;
    ArrowButton& operator=(const ArrowButton&) = delete;

    enum State : std::int32_t
    {
        kNormal = 0,
        kPressed = 1,
        kHover = 2,
    };

    // The cursor lies on sprite index's window moved by the button's
    // position, edges included.
    bool HitTest(std::int32_t index) const;
    // The state from the cursor over sprite 0 and MOUSE1; shows its sprite.
    void Update();

    // Normal, pressed, hover: the one of the state's index shows.
    std::array<std::unique_ptr<GameTools::Sprite2D>, 3> sprites;
    bool visible = true;
    std::int32_t state = kNormal;
    ZephraEngine::GUIWindow* container = nullptr;
    ZephraEngine::Vector2 position;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kColumns = 15;
    static constexpr std::int32_t kRows = 9;
    static constexpr std::int32_t kSkipSteps = 42;
    static constexpr std::int32_t kStateSize = 54;
    static constexpr const char* kStayingShader = "university_hallway_ants_minigame/staying";
    static constexpr const char* kWalkingShader = "university_hallway_ants_minigame/walking";
    static constexpr const char* kTexturePack = "university_hallway_ants_minigame/items1";
    static constexpr std::array<const char*, 7> kLayers = {
        "fog_layer",  "arrows_layer", "highlight_layer", "fog_part_1",
        "fog_part_2", "fog_part_3",   "fog_part_4"};
    static constexpr const char* kSkippedVariable = "colony_of_ants_skipped";
    static constexpr const char* kClickSound =
        "sounds/mini_games/university_hallway_ants_minigame/arrow_click";
    static constexpr const char* kWalkingSound =
        "sounds/mini_games/university_hallway_ants_minigame/walking_loop";
    static constexpr const char* kLightSound =
        "sounds/mini_games/university_hallway_ants_minigame/light_animation";
    // The play area the fog covers.
    static constexpr float kFogLeft = 140.0f;
    static constexpr float kFogRight = 880.0f;
    static constexpr float kFogBottom = 181.0f;
    static constexpr float kFogTop = 710.0f;

    enum Phase : std::int32_t
    {
        kPlay = 0,
        kSkipWalk = 1,
        kWon = 2,
        kSkipDone = 3,
    };
    enum Direction : std::int32_t
    {
        kRight = 1,
        kUp = 2,
        kLeft = 3,
        kDown = 4,
    };
    // Left, right, up, down: the arrow buttons' order.
    enum Button : std::int32_t
    {
        kLeftButton = 0,
        kRightButton = 1,
        kUpButton = 2,
        kDownButton = 3,
    };

    struct Cell
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // The maze: a character, rows from the bottom; outside is wall.
    static bool IsPassable(std::int32_t column, std::int32_t row);
    static bool IsColony(const Cell& cell);
    static Cell StartCell();
    static ZephraEngine::Vector2 CellCenter(const Cell& cell);
    static std::int32_t SkipDirection(std::int32_t step);
    // The four fog parts round the hole of an ant at position, all within
    // the play area: left, below, above, right.
    static std::array<Rect, 4> FogRects(const ZephraEngine::Vector2& position);

    // A missing scene layer ends the program naming it.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    // Stops the walking sound.
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // A skip puts the ant back on the start cell to walk the solution.
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // A blob that is not 54 bytes, or holds a cell off the floor, a phase,
    // skip step or direction out of range or a float that is not finite, is
    // refused whole with one error line; the flags apply either way. An
    // empty blob restores the flags only.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    const Cell& GetCell() const { return m_cell; }
    std::int32_t GetPhase() const { return m_phase; }
    std::int32_t GetDirection() const { return m_direction; }
    std::int32_t GetSkipStep() const { return m_skipStep; }
    bool IsMoving() const { return m_moving; }
    bool AreArrowsVisible() const { return m_arrowsVisible; }
    const ZephraEngine::Vector2& GetPosition() const { return m_position; }
    const ArrowButton& GetButton(std::int32_t button) const { return *m_buttons[button]; }
    ZephraEngine::GUIWindow* GetFogPart(std::int32_t part) const;
    GameTools::Sprite2D& GetHole() const { return *m_hole; }
    GameTools::Sprite2D& GetStaying() const { return *m_staying; }
    GameTools::Sprite2D& GetWalking() const { return *m_walking; }

private:
    void PlayPhase(float frameTime);
    void SkipPhase();
    bool PassageOpen(std::int32_t direction) const;
    void MoveCell(std::int32_t direction);
    bool Slide(std::int32_t direction);
    bool Step(std::int32_t direction);
    void Turn(std::int32_t direction);
    void StartWalk(std::int32_t cells);
    void ResetAnt();
    void AdvanceAnt(float frameTime);
    void UpdateFog();
    void HideArrows();
    void ReleaseCursor();

    std::int32_t m_phase = kPlay;
    // The phase last written to the log; -1 before the first frame.
    std::int32_t m_loggedPhase = -1;
    Cell m_cell;
    bool m_moving = false;
    bool m_arrowsVisible = true;
    float m_walkElapsed = 0.0f;
    float m_walkDuration = 0.0f;
    float m_lightTimer = 0.0f;
    ZephraEngine::Vector2 m_position;
    ZephraEngine::Vector2 m_target;
    ZephraEngine::Vector2 m_speed;
    std::int32_t m_skipStep = 0;
    bool m_skipped = false;
    std::unique_ptr<GameTools::Sprite2D> m_walking;
    std::unique_ptr<GameTools::Sprite2D> m_staying;
    std::unique_ptr<GameTools::Sprite2D> m_hole;
    std::array<SceneTools::SceneLayer*, 4> m_fogParts{};
    std::array<std::unique_ptr<ArrowButton>, 4> m_buttons;
    std::int32_t m_direction = kUp;
};

} // namespace TheGame::ColonyOfAntsMinigame
