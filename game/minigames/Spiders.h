#pragma once

// Rocks and baskets: three baskets (right, bottom, left) each hold a ring of
// five rocks, three tongs in the middle face one basket each. The player
// turns a basket's ring, turns the ring of tongs, takes the front rock of a
// basket and puts a held rock into an empty front place. Solved when every
// basket holds five rocks of its own metal. Two level type names make this
// one game. Everything is on the scene's layers: a layer's frame animation
// moves it, its shader's animation shows one chosen frame (the rock's look).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quests/MiniGameBase.h"

namespace ZephraEngine
{
class Shader;
}

namespace SceneTools
{
class SceneLayer;
}

namespace TheGame::Spiders
{

enum Kind : std::int32_t
{
    kSilver = 0,
    kGold = 1,
    kBronze = 2,
};

inline constexpr std::int32_t kRocks = 15;
inline constexpr std::int32_t kBaskets = 3;
inline constexpr std::int32_t kPlaces = 5;
inline constexpr std::int32_t kTongsCount = 3;

struct RockRow
{
    const char* shader;
    std::int32_t kind;
};

inline constexpr std::array<RockRow, kRocks> kRockTable = {{
    {"university_hallway_sub_doors_to_the_park/rock_gold_1", kGold},
    {"university_hallway_sub_doors_to_the_park/rock_gold_2", kGold},
    {"university_hallway_sub_doors_to_the_park/rock_gold_3", kGold},
    {"university_hallway_sub_doors_to_the_park/rock_gold_4", kGold},
    {"university_hallway_sub_doors_to_the_park/rock_gold_5", kGold},
    {"university_hallway_sub_doors_to_the_park/rock_bronze_1", kBronze},
    {"university_hallway_sub_doors_to_the_park/rock_bronze_2", kBronze},
    {"university_hallway_sub_doors_to_the_park/rock_bronze_3", kBronze},
    {"university_hallway_sub_doors_to_the_park/rock_bronze_4", kBronze},
    {"university_hallway_sub_doors_to_the_park/rock_bronze_5", kBronze},
    {"university_hallway_sub_doors_to_the_park/rock_silver_1", kSilver},
    {"university_hallway_sub_doors_to_the_park/rock_silver_2", kSilver},
    {"university_hallway_sub_doors_to_the_park/rock_silver_3", kSilver},
    {"university_hallway_sub_doors_to_the_park/rock_silver_4", kSilver},
    {"university_hallway_sub_doors_to_the_park/rock_silver_5", kSilver},
}};

struct PlaceRow
{
    const char* layer;
    std::int32_t start;
    std::int32_t solution;
};

struct BasketRow
{
    std::int32_t kind;
    std::array<PlaceRow, kPlaces> places;
};

inline constexpr std::array<BasketRow, kBaskets> kBasketTable = {{
    {kGold,
     {{{"right/rock_1", 10, 0},
       {"right/rock_2", 5, 1},
       {"right/rock_3", 11, 2},
       {"right/rock_4", 6, 3},
       {"right/rock_5", 4, 4}}}},
    {kBronze,
     {{{"bottom/rock_1", 14, 5},
       {"bottom/rock_2", 0, 6},
       {"bottom/rock_3", 12, 7},
       {"bottom/rock_4", 1, 8},
       {"bottom/rock_5", 8, 9}}}},
    {kSilver,
     {{{"left/rock_1", 13, 10},
       {"left/rock_2", 3, 11},
       {"left/rock_3", 9, 12},
       {"left/rock_4", 2, 13},
       {"left/rock_5", 7, 14}}}},
}};

struct TongsRow
{
    const char* tongs;
    const char* glow;
    const char* rock;
    std::int32_t pose;
};

inline constexpr std::array<TongsRow, kTongsCount> kTongsTable = {{
    {"tongs_2", "glow_tongs_2", "rock_tongs_2", 0},
    {"tongs_3", "glow_tongs_3", "rock_tongs_3", 1},
    {"tongs_1", "glow_tongs_1", "rock_tongs_1", 2},
}};

inline constexpr const char* kCentreLayer = "selection_center";
inline constexpr std::array<const char*, kBaskets> kBasketLayers = {
    "selection_right", "selection_bottom", "selection_left"};
inline constexpr std::array<const char*, kBaskets> kZoneLayers = {
    "active_zone_tong_right", "active_zone_tong_bottom", "active_zone_tong_left"};

// Frames a place moves from one position to the next, a tongs from one pose
// to the next.
inline constexpr std::uint32_t kPlaceStep = 5;
inline constexpr std::uint32_t kTongsStep = 10;

enum SlotMode : std::int32_t
{
    kFilled = 0,
    kEmptied = 1,
    kSkipFading = 2,
};

enum TongsState : std::int32_t
{
    kEmpty = 1,
    kMissed = 2,
    kHolding = 3,
};

struct BasketSlot
{
    SceneTools::SceneLayer* layer = nullptr;
    // The rock last shown here; an emptied place keeps it.
    std::int32_t rock = 0;
    std::int32_t mode = kFilled;
    float progress = 0.0f;
    // 0 is the front, where the tongs reach.
    std::int32_t position = 0;
};

struct Basket
{
    std::int32_t kind = 0;
    std::array<BasketSlot, kPlaces> slots{};
    std::int32_t rotation = 0;
};

struct Tongs
{
    SceneTools::SceneLayer* tongsLayer = nullptr;
    SceneTools::SceneLayer* glowLayer = nullptr;
    SceneTools::SceneLayer* rockLayer = nullptr;
    std::int32_t state = kEmpty;
    float progress = 0.0f;
    // The basket it faces.
    std::int32_t pose = 0;
    std::int32_t heldRock = -1;
    // The cursor is on its active zone.
    bool glow = false;
};

// The rules' position; the gameplay's layers ride along in it (null in
// the rules alone).
struct Board
{
    std::int32_t tongsRotation = 0;
    std::array<Tongs, kTongsCount> tongs{};
    std::array<Basket, kBaskets> baskets{};
};

enum class Action
{
    kPut,
    kCantPut,
    kCantGet,
    kTake,
};

// The saved blob: tongsRotation, then per i the tongs' state and rock, the
// basket's rotation and its five slots' mode and rock.
inline constexpr std::uint32_t kBlobSize = 4 + kBaskets * (3 * 4 + kPlaces * 8);

Board StartBoard();
// The tongs facing the basket.
std::int32_t FacingTongs(const Board& board, std::int32_t basket);
// The slot at position 0.
std::int32_t FrontSlot(const Basket& basket);
// The ring of tongs one place on: every tongs faces the next basket.
void TurnTongs(Board& board);
// The basket's ring one place on: every slot to the next position.
void TurnBasket(Basket& basket);
// Take or put with the tongs facing the basket at its front slot.
Action TakeOrPut(Board& board, std::int32_t basket);
// Every place filled with a rock of its basket's kind.
bool IsArranged(const Board& board);
bool IsRightRock(std::int32_t basket, std::int32_t rock);
// Every rock once, in a filled place or held by tongs.
bool RocksAccounted(const Board& board);
std::vector<std::uint8_t> WriteBoard(const Board& board);
// The blob into board's rules fields when it holds a position the game can
// have; false leaves board as it was.
bool ReadBoard(const std::vector<std::uint8_t>& blob, Board& board);

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr const char* kStartVariable =
        "university_hallway_sub_doors_to_the_park_state_minigame";
    static constexpr const char* kResultVariable = "mn_rocks_minigame_state";
    static constexpr const char* kRotateSound = "sounds/mini_games/doors/rotate";
    static constexpr const char* kRotateBasketSound = "sounds/mini_games/doors/rotate_basket";
    static constexpr const char* kSelectSound = "sounds/mini_games/doors/select_spider";
    static constexpr const char* kGetSound = "sounds/mini_games/doors/get";
    static constexpr const char* kCantGetSound = "sounds/mini_games/doors/cant_get";
    static constexpr const char* kPutSound = "sounds/mini_games/doors/put";
    static constexpr const char* kCantPutSound = "sounds/mini_games/doors/cant_put";
    // Progress and fades per second.
    static constexpr float kSpeed = 4.0f;

    enum Phase : std::int32_t
    {
        kWaiting = 0,
        kPlaying = 1,
        kTongsTurning = 2,
        kBasketTurning = 3,
        kTaking = 4,
        kMissedGrab = 5,
        kMissedBack = 6,
        kPutting = 7,
        kSolved = 8,
        kSkipFadeOut = 9,
        kSkipFadeIn = 10,
        kSkipShown = 11,
    };

    // A missing layer ends the program naming it.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // The flags apply either way. An empty blob restores nothing more; one
    // that holds a position the game cannot have is refused whole with one
    // error line naming the file.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    std::int32_t GetPhase() const { return m_phase; }
    const Board& GetBoard() const { return m_board; }
    std::int32_t GetBusyTongs() const { return m_busyTongs; }

private:
    void TurnTongsAnimated();
    void TurnBasketAnimated(std::int32_t basket);
    void TakeOrPutAt(std::int32_t basket);
    void ShowRock(BasketSlot& slot, std::int32_t basket, std::int32_t rock);
    void RestPoses();
    void RestPositions(const Basket& basket);
    bool AnyPlaying(bool tongs) const;
    void StepPlay();
    void StepFades(float frameTime);
    void StepSkip(float frameTime);

    std::int32_t m_phase = kWaiting;
    Board m_board;
    std::int32_t m_busyTongs = -1;
    // Basket and slot of the running take or put; -1 for none.
    std::int32_t m_busyBasket = -1;
    std::int32_t m_busySlot = -1;
    std::string* m_start = nullptr;
    std::array<ZephraEngine::Shader*, kRocks> m_rockShaders{};
    SceneTools::SceneLayer* m_centre = nullptr;
    std::array<SceneTools::SceneLayer*, kBaskets> m_selections{};
    std::array<SceneTools::SceneLayer*, kBaskets> m_zones{};
};

} // namespace TheGame::Spiders
