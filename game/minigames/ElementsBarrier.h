#pragma once

// A 4 x 4 board of element tiles behind a barrier. Once the four amulets
// are shown, each amulet turns its 2 x 2 quarter a quarter turn and the
// whirligig turns the centre block; every quarter holding its own element's
// four tiles solves it. A skip slides every tile home. The picture always
// follows the board: a tile stands at its slot's offset from its home.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector2.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class Sprite2D;
}

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame::ElementsBarrier
{

enum Element : std::int32_t
{
    kEarth = 0,
    kAir = 1,
    kWater = 2,
    kFire = 3,
};

inline constexpr std::int32_t kSlots = 16;
inline constexpr std::int32_t kElements = 4;
using Board = std::array<std::int32_t, kSlots>;

inline constexpr std::array<std::int32_t, kSlots> kTileElements = {
    kAir,  kAir,  kEarth, kEarth, kAir,  kAir,  kEarth, kEarth,
    kFire, kFire, kWater, kWater, kFire, kFire, kWater, kWater};
inline constexpr std::array<const char*, kSlots> kTileLayers = {
    "air_base_1/air_01_0",     "air_base_2/air_02_0",     "earth_base_3/earth_03_0",
    "earth_base_2/earth_02_0", "air_base_4/air_04_0",     "air_base_3/air_03_0",
    "earth_base_4/earth_04_0", "earth_base_1/earth_01_0", "fire_base_3/fire_03_0",
    "fire_base_2/fire_02_0",   "water_base_2/water_02_0", "water_base_3/water_03_0",
    "fire_base_4/fire_04_0",   "fire_base_1/fire_01_0",   "water_base_1/water_01_0",
    "water_base_4/water_04_0"};
inline constexpr std::array<std::int32_t, kSlots> kTargets = {1, 1, 0, 0, 1, 1, 0, 0,
                                                              3, 3, 2, 2, 3, 3, 2, 2};
inline constexpr Board kStartLayout = {4, 12, 0, 10, 6, 2, 3, 14, 5, 13, 7, 15, 1, 11, 9, 8};
// Per slot, the start table's offset in cells of the tile lying there.
inline constexpr std::array<std::array<std::int32_t, 2>, kSlots> kStartOffsets = {{{0, 1},
                                                                                   {-1, 3},
                                                                                   {-2, 0},
                                                                                   {-1, 2},
                                                                                   {2, 0},
                                                                                   {1, -1},
                                                                                   {1, -1},
                                                                                   {-1, 2},
                                                                                   {1, -1},
                                                                                   {0, 1},
                                                                                   {1, -1},
                                                                                   {0, 1},
                                                                                   {1, -3},
                                                                                   {2, -1},
                                                                                   {-1, -1},
                                                                                   {-3, -1}}};
inline constexpr float kCellWidth = 70.0f;
inline constexpr float kCellHeight = 83.0f;

struct Button
{
    const char* name;
    std::int32_t block;
};
// In the order a click tests them; the last hit wins.
inline constexpr std::array<Button, 5> kButtons = {
    {{"amul_fire", 8}, {"amul_water", 10}, {"amul_air", 0}, {"amul_earth", 2}, {"whirligig", 5}}};
inline constexpr std::int32_t kAmulets = 4;
inline constexpr std::array<std::int32_t, 5> kBlocks = {0, 2, 5, 8, 10};

// Where the tile stands, from its home, while it lies in slot.
ZephraEngine::Vector2 SlotOffset(std::int32_t tile, std::int32_t slot);
// A quarter turn of the block with top-left slot block: top-left takes
// top-right, top-right bottom-right, bottom-right bottom-left, bottom-left
// top-left.
void TurnBlock(Board& board, std::int32_t block);
bool IsElementComplete(const Board& board, std::int32_t element);
bool IsSolved(const Board& board);
bool IsPermutation(const Board& board);
bool IsBlock(std::int32_t block);

struct BarrierTile
{
    BarrierTile();
    ~BarrierTile();
    BarrierTile(const BarrierTile&) = delete;
    BarrierTile& operator=(const BarrierTile&) = delete;

    GameTools::Sprite2D* base = nullptr;
    GameTools::Sprite2D* inner = nullptr;
    std::int32_t element = 0;
    std::int32_t index = 0;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::uint32_t kStateSize = 112;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kSkipTime = 0.75f;
    static constexpr float kSkipSpeed = 400.0f;
    static constexpr float kFadeSpeed = 5.0f;
    static constexpr float kAmuletShown = 0.6f;
    // b at its peak: sin(pi / 2) x 0.29289323 x 50.
    static constexpr float kBow = 0.29289323f * 50.0f;
    static constexpr const char* kWhirligigLight = "whirligig_3";
    static constexpr std::array<const char*, kElements> kGlows = {"glow_earth", "glow_air",
                                                                  "glow_water", "glow_fire"};
    static constexpr const char* kRotateSound = "sounds/mini_games/orsa_barrier_minigame/rotate";
    static constexpr const char* kCompleteSound =
        "sounds/mini_games/orsa_barrier_minigame/element_complete";

    enum Phase : std::int32_t
    {
        kWaiting = 0,
        kPlaying = 1,
        kTurning = 2,
        kAssembling = 4,
        kFinishing = 5,
    };

    // A missing layer ends the program naming it.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // Records the skip; the base completes once the tiles are home.
    void Complete(bool skipped) override;
    void SoftReset() override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // The flags apply either way. An empty blob restores nothing more; one
    // that is not 112 bytes or holds a value the game cannot have is
    // refused whole with one error line.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    // Lights the glows of complete elements and fades the inner sprites;
    // true when every element is complete.
    bool CheckElements(float frameTime);

    std::int32_t GetPhase() const { return m_phase; }
    float GetTimer() const { return m_timer; }
    std::int32_t GetTurningBlock() const { return m_turningBlock; }
    const Board& GetBoard() const { return m_board; }
    const BarrierTile& GetTile(std::int32_t index) const { return *m_tiles[index]; }
    SceneTools::SceneLayer& GetButtonLayer(std::size_t button, std::size_t sprite) const
    {
        return *m_buttons[button][sprite];
    }

private:
    // Every tile where the board has it.
    void PlaceTiles();
    void FadeInner(float frameTime);
    void UpdateButtons(float frameTime, bool clicked);
    void UpdateTurn(float frameTime);
    void PlaceTurning(float progress);
    void UpdateAssembly(float frameTime);

    std::int32_t m_phase = kWaiting;
    float m_timer = 0.0f;
    std::int32_t m_turningBlock = 0;
    std::array<ZephraEngine::Vector2, 4> m_turnStart{};
    Board m_board = kStartLayout;
    bool m_skipRecorded = false;
    std::array<std::unique_ptr<BarrierTile>, kSlots> m_tiles;
    // "_n", "_s", "_u" per button.
    std::array<std::array<SceneTools::SceneLayer*, 3>, kButtons.size()> m_buttons{};
    std::array<SceneTools::SceneLayer*, kElements> m_glows{};
    SceneTools::SceneLayer* m_whirligigLight = nullptr;
};

} // namespace TheGame::ElementsBarrier
