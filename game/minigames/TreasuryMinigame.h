#pragma once

// An untangling puzzle: caps on a board joined by chain links. The player
// drags caps; a link crossing another glows. A cap let go with no two links
// crossing 0.3 s later solves it; a skip flies every cap to its final place.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/minigames/TreasuryBoard.h"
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

namespace TheGame::TreasuryMinigame
{

struct Item
{
    Item();
    virtual ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    ZephraEngine::Vector2 GetCenter() const;

    std::int32_t index = 0;
    // The use and select sprites are children of the normal one, so they go
    // first.
    std::unique_ptr<GameTools::Sprite2D> normalSprite;
    std::unique_ptr<GameTools::Sprite2D> useSprite;
    std::unique_ptr<GameTools::Sprite2D> selectSprite;
    ZephraEngine::Vector2 useOffset;
    ZephraEngine::Vector2 selectOffset;
    ZephraEngine::Vector2 position;
    bool held = false;
    ZephraEngine::Vector2 finalPosition;
    ZephraEngine::Vector2 skipStart;
};

struct Link
{
    Link();
    virtual ~Link();
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // Lays both sprites along the caps' centres, 16 units thick.
    void UpdateShape(const ZephraEngine::GUIWindow& holder);

    Item* first = nullptr;
    Item* second = nullptr;
    std::unique_ptr<GameTools::Sprite2D> lineSprite;
    std::unique_ptr<GameTools::Sprite2D> glowSprite;
    bool crossed = false;
};

// The configuration file, checked.
struct Config
{
    struct Cap
    {
        ZephraEngine::Vector2 position;
        ZephraEngine::Vector2 finalPosition;
    };
    std::vector<Cap> caps;
    std::vector<std::pair<std::int32_t, std::int32_t>> links;
};

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr std::uint32_t kMaxCount = 256;
    static constexpr const char* kTexturePack = "treasury_minigame/layers";
    static constexpr const char* kLineShader = "treasury_minigame/line";
    static constexpr const char* kGlowShader = "treasury_minigame/line_glow";
    static constexpr const char* kHolderLayer = "cap_holder";
    static constexpr const char* kGetSound = "sounds/mini_games/treasury_minigame/cap_get";
    static constexpr const char* kMoveSound = "sounds/mini_games/treasury_minigame/chain_move";
    // Units of link length that show the whole texture.
    static constexpr float kTexturePeriod = 768.0f;
    static constexpr float kLinkThickness = 16.0f;

    enum Phase : std::int32_t
    {
        kFree = 0,
        kDragging = 1,
        kReleased = 3,
        kSkipFlight = 5,
        kDone = 6,
    };

    // The configuration's root: caps_number and links_number (at most 256
    // each), cap<i> with `position` and `final`, link<i> with `caps` naming
    // two different caps. Empty fault on success.
    static Config ReadConfig(GameTools::XMLNode<char>& root, std::wstring& fault);

    // A configuration that cannot be read, a missing `config` element or
    // `config_file_name`, or a scene without "cap_holder" ends the program
    // naming the file and the fault.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    std::unique_ptr<VovizUrozez::MiniGameStateBase> CreateState() const override;
    void GetState(VovizUrozez::MiniGameStateBase& state) const override;
    // Positions whose count is not the caps' or that are not finite are
    // refused whole with one error line; none keeps the start. The flags
    // apply either way.
    void SetState(const VovizUrozez::MiniGameStateBase& state) override;

    std::int32_t GetPhase() const { return m_phase; }
    std::int32_t GetHeldCap() const { return m_heldCap; }
    bool IsGrabbing() const { return m_grabbing; }
    const Item& GetCap(std::int32_t index) const { return *m_caps[index]; }
    const Link& GetLink(std::int32_t index) const { return *m_links[index]; }
    std::size_t GetCapCount() const { return m_caps.size(); }
    std::size_t GetLinkCount() const { return m_links.size(); }
    const Board& GetBoard() const { return m_board; }
    ZephraEngine::GUIWindow* GetHolder() const { return m_holder; }

private:
    Config ReadConfiguration() const;
    void BuildCap(std::int32_t index, const Config::Cap& entry);
    void MoveCap(Item& cap, const ZephraEngine::Vector2& position);
    void UpdateLinks();
    void MarkCrossings();
    void StartSkip();
    void UpdateFree();
    void UpdateDragging();
    void StopMoveSound() const;

    std::int32_t m_phase = kFree;
    float m_timer = 0.0f;
    std::int32_t m_heldCap = -1;
    ZephraEngine::Vector2 m_grabOffset;
    bool m_grabbing = false;
    ZephraEngine::GUIWindow* m_holder = nullptr;
    // Declared first so the caps go first.
    std::vector<std::unique_ptr<Link>> m_links;
    std::vector<std::unique_ptr<Item>> m_caps;
    Board m_board;
    std::vector<std::uint8_t> m_crossing;
    bool m_anyCrossing = false;
};

} // namespace TheGame::TreasuryMinigame
