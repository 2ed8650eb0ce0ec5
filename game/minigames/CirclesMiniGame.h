#pragma once

// A sliding-ring puzzle on a hexagonal board of 19 places (rows of 3, 4, 5,
// 4 and 3). A click on one of the seven ring centres moves the six chips
// around it by one place; the puzzle is solved when every chip that has a
// destination lies on it. A skip makes a fresh game (or, with soft resets,
// lays the starting position again) that replays the configured ring turns.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
}

namespace TheGame::CirclesMiniGame
{

struct Place
{
    float x = 0.0f;
    float y = 0.0f;
    // The chip lying there.
    std::int32_t chip = 0;
    ZephraEngine::GUIWindow* clickWindow = nullptr;
};

struct Chip
{
    Chip();
    ~Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    std::int32_t number = 0;
    std::unique_ptr<GameTools::Sprite2D> sprite;
    std::unique_ptr<GameTools::Sprite2D> hoverGlow;
    std::unique_ptr<GameTools::Sprite2D> pressGlow;
    bool moving = false;
    float moveProgress = 0.0f;
    bool shown = true;
    bool hover = false;
    bool press = false;
    // The first place's position minus the sprite's.
    ZephraEngine::Vector2 offset;
    ZephraEngine::Vector2 moveStart;
    ZephraEngine::Vector2 moveTarget;
    // Where it lies, or moves to.
    std::int32_t place = 0;
    // -1: none.
    std::int32_t destination = -1;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kPlaces = 19;
    static constexpr std::int32_t kRings = 7;
    static constexpr std::int32_t kRingPlaces = 6;
    // The chip the player brings.
    static constexpr std::int32_t kBroughtChip = 8;
    static constexpr const char* kTexturePack = "workshop_sub_table_minigame/items";
    static constexpr const char* kGlowShader = "workshop_sub_table_minigame/button_press";
    static constexpr const char* kTurnSound = "sounds/mini_games/circles/buttons_slide";
    static constexpr const char* kActivateVariable = "workshop_sub_table_minigame_activate";
    static constexpr const char* kUseChipVariable = "workshop_sub_table_minigame_use_chip";
    static constexpr const char* kResetVariable = "_reset_mini_game";
    static constexpr const char* kSkipStartedVariable = "workshop_sub_table_minigame_skip_started";
    // Centre, then the six places around it in turning order.
    static constexpr std::int32_t kRingTable[kRings][kRingPlaces + 1] = {
        {4, 0, 3, 8, 9, 5, 1},       {8, 3, 7, 12, 13, 9, 4},   {13, 8, 12, 16, 17, 14, 9},
        {14, 9, 13, 17, 18, 15, 10}, {10, 5, 9, 14, 15, 11, 6}, {5, 1, 4, 9, 10, 6, 2},
        {9, 4, 8, 13, 14, 10, 5},
    };

    // A configuration that cannot be read, or that breaks the board's
    // rules, ends the program naming the file and the fault.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    void Complete(bool skipped) override;
    // Only the skip's own reset request does anything: the replay needs the
    // starting position a fresh game would have.
    void SoftReset() override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // A position that is not 19 places holding each chip once and a replay
    // step within the sequence is refused whole with one error line; the
    // flags apply either way.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    bool IsRotating() const { return m_rotating; }
    const std::array<Place, kPlaces>& GetPlaces() const { return m_places; }
    const Chip& GetChip(std::int32_t number) const { return *m_chips[number]; }
    const std::vector<std::int32_t>& GetSkipSequence() const { return m_skipSequence; }
    std::int32_t GetReplayStep() const { return m_replayStep; }

private:
    struct ChipEntry
    {
        std::string texture;
        std::int32_t destination = -1;
    };
    // The skip sequence and the 19 chips' entries, checked whole.
    void ReadConfiguration(std::vector<ChipEntry>& entries);
    void Turn(std::int32_t ring);
    void Animate(Chip& chip, float frameTime) const;
    void PutChip(Chip& chip, std::int32_t place);
    bool IsSolved() const;
    bool AnyChipMoving() const;
    void ClearGlowFlags();

    bool m_rotating = false;
    std::array<Place, kPlaces> m_places;
    std::int32_t m_broughtChip = kBroughtChip;
    std::vector<std::unique_ptr<Chip>> m_chips;
    std::vector<std::int32_t> m_skipSequence;
    std::int32_t m_replayStep = 0;
    std::string* m_activate = nullptr;
    std::string* m_useChip = nullptr;
    std::string* m_reset = nullptr;
    std::string* m_skipStarted = nullptr;
};

} // namespace TheGame::CirclesMiniGame
