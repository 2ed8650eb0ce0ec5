#pragma once

// A walk over a hexagonal field of red, green and blue cells, from the
// cell in column 0 of row 3 to the one in column 7 of row 3. Entering a
// cell spends one of its colour; a colour without counter can no longer be
// entered; clicking the cell the player stands on takes the last step
// back. Reaching the end with every counter at 0 solves the puzzle, with
// any counter left the walk starts again. A skip replays the configured
// solution step by step before the game completes.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/minigames/PlatformSwitcherBoard.h"
#include "game/minigames/PlatformSwitcherConfig.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
}

namespace ZephraEngine
{
class GUITextLabel;
}

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame
{
class StrokeBand;
}

namespace TheGame::PlatformSwitcher
{

enum Phase : std::int32_t
{
    PHASE_PLAYING = 1,
    PHASE_REPLAY_STEP = 3,
    PHASE_FINISHED = 4,
    PHASE_REPLAY_PAUSE = 5,
};

// A cell's three looks; the pressed one shows while the cell is on the
// walk.
struct Button
{
    Button();
    ~Button();
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    std::unique_ptr<GameTools::Sprite2D> baseSprite;
    std::unique_ptr<GameTools::Sprite2D> hoverSprite;
    std::unique_ptr<GameTools::Sprite2D> pressedSprite;
    bool ready = false;
    bool toggled = false;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr const char* kShaderBase = "alley_platform_switcher_minigame/";
    static constexpr const char* kSoundBase =
        "sounds/mini_games/alley_palatform_switcher_minigame/";
    static constexpr float kCellSize = 46.0f;
    // Where a line meets a cell, from the cell's corner.
    static constexpr float kLineOffsetX = 24.0f;
    static constexpr float kLineOffsetY = 26.0f;
    // The field's width must give 8 cells a row.
    static constexpr float kMinWidth = 427.5f;
    static constexpr float kMaxWidth = 456.0f;

    // A cell's drawing position in a field of height fieldHeight: 57 apart,
    // even rows half a cell to the right, rows 48 apart downwards.
    static ZephraEngine::Vector2 CellPosition(std::int32_t index, float fieldHeight);

    // A configuration that cannot be read ends the program naming the file
    // and the fault.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // Records the skipped flag; a skip starts the replay. Completion comes
    // in the finished phase.
    void Complete(bool skipped) override;
    bool WasSkipped() const override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // An empty blob keeps the position; one that does not hold a walk of
    // this field is refused whole with one error line. The flags apply
    // either way.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    const Board& GetBoard() const { return m_board; }
    std::int32_t GetPhase() const { return m_phase; }
    std::int32_t GetPathPosition() const { return m_pathPosition; }
    const Button& GetButton(std::int32_t index) const { return m_buttons[index]; }
    std::size_t GetLineCount() const { return m_lines.size(); }
    const StrokeBand& GetLine(std::size_t index) const { return *m_lines[index]; }
    const GameTools::Sprite2D* GetToken() const { return m_token.get(); }
    // The text of the label of colour 1 to 3, or empty without the label.
    std::wstring GetLabelText(std::int32_t colour) const;

private:
    static Configuration ReadConfiguration(const std::string& name);
    SceneTools::SceneLayer* Layer(const char* name) const;
    void MakeButton(std::int32_t index, std::int32_t colour);
    void Toggle(Button& button);
    // Each button's look follows its cell's on-the-walk flag.
    void SyncToggles();
    void UpdateHover(std::int32_t index, float frameTime);
    void UpdateLabels();
    void SetLabel(std::int32_t colour, std::int32_t value);
    void PlaySound(const char* name) const;
    void RestartWalk();
    void Play(float frameTime);
    void StepBack();
    void StepTo(std::int32_t index);
    void AddLine(const ZephraEngine::Vector2& from, const ZephraEngine::Vector2& to);
    void MakeToken(std::int32_t index);
    void FlyToken(float frameTime);
    void EndTest();
    void ReplayStep();
    void Finish(float frameTime);
    // The replay's labels: configured minus the walk and the start, by
    // colour.
    void ReplayLabels();
    bool IsHovered(const Button& button) const;

    Configuration m_config;
    Board m_board;
    std::int32_t m_phase = 0;
    float m_replayTimer = 0.0f;
    bool m_skipped = false;
    float m_fieldHeight = 0.0f;
    ZephraEngine::GUIWindow* m_field = nullptr;
    std::array<ZephraEngine::GUITextLabel*, Board::kColours> m_labels{};
    std::array<Button, Board::kCells> m_buttons;
    std::int32_t m_pathPosition = 0;
    std::vector<std::unique_ptr<StrokeBand>> m_lines;
    std::unique_ptr<GameTools::Sprite2D> m_token;
};

} // namespace TheGame::PlatformSwitcher
