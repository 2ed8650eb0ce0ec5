#pragma once

// A sorting puzzle on an electric board: eight fuses in a row of eight
// sockets, a carriage under two neighbouring sockets with two sliders. The
// left and right buttons move the carriage; the change button strokes both
// sliders up into their sockets, pulling a fuse out, pushing the carried one
// in, or swapping the two. Solved when every socket holds its own fuse.
// Three fuses are the player's: they show as the scene reports them placed,
// and play starts once "..._can_start" is set. A skip flies the fuses home.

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

namespace ZephraEngine
{
class GUIButton;
class GUIWindow;
} // namespace ZephraEngine

namespace TheGame::KeyPairs
{

class State;
struct SliderRecord;

struct Fuse
{
    Fuse();
    ~Fuse();
    Fuse(const Fuse&) = delete;
    Fuse& operator=(const Fuse&) = delete;

    std::unique_ptr<GameTools::Sprite2D> sprite;
    std::int32_t number = 0;
    // The socket it belongs in.
    std::int32_t home = 0;
};

struct Socket
{
    ZephraEngine::Vector2 position;
    std::int32_t index = 0;
    Fuse* fuse = nullptr;
    // A fuse in the socket hangs here at (0, 0).
    ZephraEngine::GUIWindow* window = nullptr;
};

struct Slider
{
    Slider();
    ~Slider();
    Slider(const Slider&) = delete;
    Slider& operator=(const Slider&) = delete;

    enum Mode : std::int32_t
    {
        kIdle = 0,
        kPull = 1,
        kPush = 2,
    };

    Socket* socket = nullptr;
    Fuse* fuseInWork = nullptr;
    Fuse* carried = nullptr;
    ZephraEngine::GUIWindow* window = nullptr;
    std::unique_ptr<GameTools::Sprite2D> sprite;
    // Under the sprite: a fuse the slider holds hangs here.
    ZephraEngine::GUIWindow* holder = nullptr;
    float t = 0.0f;
    bool forward = true;
    bool busy = false;
    std::int32_t mode = kIdle;
};

struct Carriage
{
    Carriage();
    ~Carriage();
    Carriage(const Carriage&) = delete;
    Carriage& operator=(const Carriage&) = delete;

    ZephraEngine::GUIWindow* window = nullptr;
    // Never seen: made with a clear colour.
    std::array<std::unique_ptr<GameTools::Sprite2D>, 3> placeholders;
    ZephraEngine::GUIButton* right = nullptr;
    ZephraEngine::GUIButton* left = nullptr;
    ZephraEngine::GUIButton* change = nullptr;
    std::array<ZephraEngine::GUIWindow*, 3> hoverAreas{};
    std::int32_t index = 0;
    std::int32_t target = 0;
    float moveT = 0.0f;
    bool moving = false;
    bool busy = false;
    bool enabled = false;
    bool shown = true;
    // A works on the socket right of the carriage, B on the one above it.
    Slider sliderA;
    Slider sliderB;
};

struct FuseFlight
{
    Fuse* fuse = nullptr;
    float t = 0.0f;
    ZephraEngine::Vector2 start;
    ZephraEngine::Vector2 target;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kFuses = 8;
    static constexpr std::int32_t kLastPosition = 6;
    // A socket or slider field that holds nothing.
    static constexpr std::int32_t kNone = 800;
    // Fuse n starts in socket kStart[n].
    static constexpr std::array<std::int32_t, kFuses> kStart = {5, 7, 3, 4, 2, 0, 1, 6};
    static constexpr std::array<std::int32_t, 3> kPlayerFuses = {3, 4, 0};
    static constexpr const char* kTexturePack = "sewer_2_sub_electroboard_minigame/items";
    static constexpr const char* kEmptyShader = "sewer_2_sub_electroboard_minigame/empty";
    static constexpr const char* kRightShader = "sewer_2_sub_electroboard_minigame/button_right";
    static constexpr const char* kLeftShader = "sewer_2_sub_electroboard_minigame/button_left";
    static constexpr const char* kChangeShader = "sewer_2_sub_electroboard_minigame/button_change";
    static constexpr const char* kAllPlacedLayer = "all_placed_copy";
    static constexpr const char* kCanStartVariable = "sewer_2_sub_electroboard_minigame_can_start";
    // Each shows one of the player's fuses (3, 4, 0) while the game waits.
    static constexpr std::array<const char*, 3> kInventoryVariables = {
        "sewer_2_sub_electroboard_minigame_fuse_inv",
        "sewer_2_sub_electroboard_minigame_blue_fuse_inv",
        "sewer_2_sub_electroboard_minigame_red_fuse_inv"};
    static constexpr const char* kSlideSound = "sounds/mini_games/key_pairs/slide";
    static constexpr const char* kPushSound = "sounds/mini_games/key_pairs/push_in_key";
    static constexpr const char* kPullSound = "sounds/mini_games/key_pairs/pull_out_key";

    // A missing "all_placed_copy" layer ends the program.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    // Ignores the input-blocked flag.
    void Update(bool inputBlocked) override;
    // A skip flies every fuse home and sets every socket to its own fuse.
    void Complete(bool skipped) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // A stroke saved half way is restored completed. A state that holds a
    // value outside the format, or after that completion leaves a fuse in
    // no place or in two, is refused whole with one error line; the flags
    // apply either way. An empty socket list restores the flags only.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    const Socket& GetSocket(std::int32_t index) const { return m_sockets[index]; }
    const Fuse& GetFuse(std::int32_t number) const { return *m_fuses[number]; }
    const Carriage& GetCarriage() const { return *m_carriage; }
    const std::vector<FuseFlight>& GetFlights() const { return m_flights; }
    bool IsAllPlaced() const { return m_allPlaced; }
    ZephraEngine::GUIWindow* GetAllPlacedWindow() const { return m_allPlacedWindow; }

private:
    void Attach(Fuse& fuse, ZephraEngine::GUIWindow* window, const ZephraEngine::Vector2& at);
    void PutInSocket(Socket& socket, Fuse* fuse);
    void Hold(Slider& slider, Fuse* fuse);
    void MakeCarriage();
    void MakeSlider(Slider& slider, float offsetX);
    void Exchange();
    void StartStroke(Slider& slider, Socket& socket, bool final);
    void UpdateStroke(Slider& slider, float frameTime);
    void UpdateCarriage(float frameTime);
    void UpdateFlights(float frameTime);
    void RestoreSlider(Slider& slider, const SliderRecord& record);
    Fuse* FuseOf(std::int32_t number) const;

    ZephraEngine::GUIWindow* m_parent = nullptr;
    std::array<Socket, kFuses> m_sockets;
    std::vector<std::unique_ptr<Fuse>> m_fuses;
    std::unique_ptr<Carriage> m_carriage;
    std::vector<FuseFlight> m_flights;
    bool m_allPlaced = false;
    ZephraEngine::GUIWindow* m_allPlacedWindow = nullptr;
    std::string* m_canStart = nullptr;
};

} // namespace TheGame::KeyPairs
