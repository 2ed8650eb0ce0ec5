#pragma once

// A board of pins with a driving gear that turns by itself and an output
// gear that stands still. Five loose gears are taken from a tray, dropped on
// free pins and lifted off again; gears whose rims meet drive each other the
// other way round at the ratio of their radii. The output gear turning
// forward wins; a skip fades the tray and the loose gears out and the
// solution in.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/MiniGameBase.h"

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace SceneTools
{
class SceneLayer;
}

namespace ZephraEngine
{
class GUIWindow;
}

namespace TheGame::GearsMinigame
{

class Gear
{
public:
    // A main gear has the normal sprite only; a loose gear also has the
    // select (never shown), over and shadow sprites under it.
    Gear(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* parent, std::int32_t entry,
         bool main);
    virtual ~Gear();

    Gear(const Gear&) = delete;
    Gear& operator=(const Gear&) = delete;

    // Turns the 512 x 512 picture about its pivot, squeezes it to 0.8533
    // of its width and centres it on point.
    void UpdateTransform(const ZephraEngine::Vector2& point);
    void SetAlpha(float alpha);
    void AddAlpha(float delta);
    // Meshing uses centres with x scaled back to the round picture.
    ZephraEngine::Vector2 GetCentre() const;
    float GetRadius() const { return pivot.x - 3.0f; }
    // The normal sprite's alpha.
    float GetAlpha() const;

    std::int32_t index = 0;
    float angle = 0.0f;
    float speed = 0.0f;
    ZephraEngine::Vector2 position;
    ZephraEngine::Vector2 pivot;
    std::unique_ptr<GameTools::Sprite2D> normal;
    // Children of the normal sprite, so they go first.
    std::unique_ptr<GameTools::Sprite2D> select;
    std::unique_ptr<GameTools::Sprite2D> over;
    std::unique_ptr<GameTools::Sprite2D> shadow;
    bool main = false;
};

struct GearPin
{
    float x = 0.0f;
    float y = 0.0f;
    Gear* gear = nullptr;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::int32_t kMinPins = 11;
    static constexpr std::uint32_t kMainGears = 2;
    static constexpr std::uint32_t kLooseGears = 5;
    static constexpr std::int32_t kOutputPin = 10;
    static constexpr float kMeshTolerance = 6.0f;
    static constexpr float kDropRadius = 15.0f;
    static constexpr float kPickRadius = 50.0f;
    static constexpr const char* kHolderLayer = "gear_holder";
    static constexpr const char* kPanelLayer = "panel_";
    static constexpr const char* kGetSound = "sounds/mini_games/gears_minigame/get";
    static constexpr const char* kPutSound = "sounds/mini_games/gears_minigame/put";
    // (pin, gear) pairs the skip lays.
    static constexpr std::array<std::array<std::int32_t, 2>, 7> kSolution = {
        {{0, 0}, {1, 4}, {4, 2}, {5, 3}, {7, 6}, {9, 5}, {10, 1}}};

    enum Stage : std::int32_t
    {
        kIdle = 0,
        kFollow = 1,
        kTake = 2,
        kLift = 3,
        kDrop = 4,
        kReturn = 5,
        kSkipTray = 6,
        kSkipGears = 7,
        kSkipSolution = 8,
        kDrive = 9,
        kFinished = 10,
    };

    // The configuration is read and checked whole here: a missing file, one
    // without a root, counts other than at least 11 pins, 2 main and 5
    // loose gears, a missing entry, a first entry without its attributes or
    // a pin off the board end the program naming the file. So does any
    // missing layer.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    // One value per pin: the index of its gear, or -1.
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // The flags apply either way. An empty list restores nothing more; a
    // list of another length than the pins, a value that is no gear, a
    // loose gear on two pins or on a main gear's pin is refused whole with
    // one error line.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    std::int32_t GetStage() const { return m_stage; }
    std::int32_t GetSelected() const { return m_selected; }
    const std::vector<GearPin>& GetPins() const { return m_pins; }
    const std::vector<std::unique_ptr<Gear>>& GetGears() const { return m_gears; }
    // Tray slot k (1 to 5) is entry k - 1.
    SceneTools::SceneLayer& GetTrayIcon(std::size_t slot) const { return *m_trayIcons[slot]; }
    SceneTools::SceneLayer& GetTrayHighlight(std::size_t slot) const
    {
        return *m_trayHighlights[slot];
    }

private:
    void ReadConfig(const std::string& file);
    void Propagate(std::int32_t pin);
    // Every speed but the driver's back to 0, then the drive from pin 0.
    void Drive();
    void UpdateIdle(const ZephraEngine::Vector2& cursor, bool click, float frameTime);
    // False when the frame's update ends here.
    bool UpdateFollow(const ZephraEngine::Vector2& cursor, bool click);
    void LaySolution();

    std::int32_t m_stage = kIdle;
    float m_timer = 0.0f;
    std::int32_t m_selected = -1;
    SceneTools::SceneLayer* m_selectedIcon = nullptr;
    SceneTools::SceneLayer* m_selectedHighlight = nullptr;
    std::uint32_t m_mainCount = 0;
    std::uint32_t m_looseCount = 0;
    SceneTools::SceneLayer* m_panel = nullptr;
    ZephraEngine::GUIWindow* m_holder = nullptr;
    std::vector<std::unique_ptr<Gear>> m_gears;
    std::vector<GearPin> m_pins;
    std::vector<SceneTools::SceneLayer*> m_trayIcons;
    std::vector<SceneTools::SceneLayer*> m_trayHighlights;
    std::vector<std::int32_t> m_visited;
};

} // namespace TheGame::GearsMinigame
