#pragma once

// The memory game a location can offer instead of its hidden-object search.
// Cards lie face down in two stacked layers; two turned cards that match go
// to a panel of four places, and each full panel earns the game logic one
// item, whose place in the list the four cards then fly to. The game plays
// its own scene and is driven by the location's game logic, not by the
// minigame manager.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/HoAlternativeMinigame.h"

namespace ZephraEngine
{
class GUIButton;
class GUIWindow;
} // namespace ZephraEngine

namespace GameTools
{
class Sprite2D;
class TexturePack;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace TheGame::HoCardPairs
{

inline constexpr const char* kSceneFile = "data\\ho_card_pairs\\ho_card_pairs.xml";
inline constexpr const char* kLayoutFolder = "data\\ho_card_pairs\\layouts\\";
inline constexpr const char* kDefaultLayout = "test_24";
inline constexpr const char* kPackName = "ho_card_pairs/items";
inline constexpr std::size_t kPanelPlaces = 4;

struct Card
{
    std::unique_ptr<GameTools::Sprite2D> picture;
    std::unique_ptr<GameTools::Sprite2D> back;
    std::unique_ptr<GameTools::Sprite2D> face;
    std::unique_ptr<GameTools::Sprite2D> glow;
    std::int32_t pairId = 0;
    ZephraEngine::Vector2 scaleStart{1.0f, 1.0f};
    ZephraEngine::Vector2 scaleTarget{1.0f, 1.0f};
    float scaleProgress = 1.0f;
    float scaleSpeed = 0.0f;
    ZephraEngine::Vector2 pictureOffset;
    ZephraEngine::Vector2 moveStart;
    ZephraEngine::Vector2 moveEnd;
    float moveProgress = 1.0f;
    float moveSpeed = 0.0f;
    float faceTarget = 0.0f;
    float flipSpeed = 3.0f;
    float glowTarget = 0.0f;
    std::unique_ptr<GameTools::Sprite2D> tutorGlow;
    float tutorTarget = 1.0f;
    bool gone = false;
    bool onPanel = false;
    bool covered = false;
    Card* above = nullptr;
};

struct PanelSlot
{
    GameTools::Sprite2D* place = nullptr;
    Card* card = nullptr;
};

class Gameplay : public VovizUrozez::HoAlternativeMinigame
{
public:
    enum Phase : std::int32_t
    {
        PHASE_FADE_IN = 0,
        PHASE_CLOSING = 1,
        PHASE_FADE_OUT = 2,
        PHASE_PLAY = 3,
        PHASE_COMPARE = 4,
        PHASE_FINISHED = 5,
    };

    // levelNode is the location's element of the level list (may be null:
    // the default layout). A missing layer, pack frame or layout, or a
    // layout that does not fit its field, ends the program (FatalError).
    Gameplay(GUITools::GUITextTool* textTool, SceneTools::SceneVariableManager* variables,
             GameTools::DataKeeper& gameData, GameTools::SoundCatalogue* sounds,
             ZephraEngine::GUIWindow* parentWindow, GameTools::XMLNode<char>* levelNode);
    ~Gameplay() override;

    void Update(bool inputBlocked) override;
    // The faces of one pair the player can still match.
    void GetHintAreas(std::vector<HintArea>& areas) override;
    // Over every card of the game's scene.
    ZephraEngine::GUIWindow* GetHintWindow() const override;
    bool IsFinished() override;
    // Two pairs lie on the panel and play has resumed.
    bool IsItemEarned() override;
    // The panel's cards fly to position (the earned item's place in the list).
    void OnItemCollected(const ZephraEngine::Vector2& position) override;
    // Removes the pairs the remaining items do not need: two per item left.
    void Start(std::int32_t itemCount) override;
    // Closes the game after a short pause.
    void OnAllItemsCollected() override;
    std::unique_ptr<VovizUrozez::HoAlternativeMinigameState> CreateState() const override;
    void GetState(VovizUrozez::HoAlternativeMinigameState& state) const override;
    // Entries match cards by position: extra ones are ignored, missing ones
    // leave their card on the table.
    void SetState(const VovizUrozez::HoAlternativeMinigameState& state) override;

    // The picture frame of a pair: "picture_" + two or more digits of id + 1.
    static std::string PictureFrame(std::int32_t pairId);

    std::int32_t GetPhase() const { return m_phase; }
    const std::vector<std::unique_ptr<Card>>& GetCards() const { return m_cards; }
    const Card* GetFirstCard() const { return m_first; }
    const Card* GetSecondCard() const { return m_second; }
    std::int32_t GetPanelCount() const { return m_panelCount; }
    const std::array<PanelSlot, kPanelPlaces>& GetPanel() const { return m_panel; }
    std::int32_t GetCollectedPairs() const { return m_collectedPairs; }
    const std::string& GetLayoutName() const { return m_layoutName; }
    SceneTools::ScenePlayer& GetPlayer() const { return *m_player; }

private:
    SceneTools::SceneLayer* FindLayer(const std::string& path) const;
    ZephraEngine::GUIButton* FindButton(const std::string& path) const;
    void LoadLayout();
    void AddCard(GameTools::XMLNode<char>& child, std::size_t cell, std::uint32_t columns,
                 const std::vector<std::int32_t>& permutation, ZephraEngine::GUIWindow& layer,
                 Card* above);
    std::unique_ptr<GameTools::Sprite2D> MakeSprite(const std::string& frame, float alpha) const;
    void GiveTutorGlow();
    void UpdatePlay();
    void UpdateCompare(float step);
    void PlaySound(const char* name);

    // Cards neither gone nor covered (and not on the panel unless
    // panelCardsToo), shuffled.
    std::vector<Card*> ShuffledAvailable(bool panelCardsToo);
    void TurnUp(Card& card);
    void TurnDown(Card& card);
    void ToPanel(Card& card, PanelSlot& slot);
    void FlyAway(Card& card, const ZephraEngine::Vector2& target);
    void Animate(Card& card, float step);
    void AnimateAll(float step);

    ZephraEngine::GUIWindow* m_layer0 = nullptr;
    ZephraEngine::GUIWindow* m_layer1 = nullptr;
    ZephraEngine::GUIButton* m_instructionButton = nullptr;
    ZephraEngine::GUIButton* m_closeButton = nullptr;
    std::vector<std::unique_ptr<Card>> m_cards;
    Card* m_first = nullptr;
    Card* m_second = nullptr;
    std::int32_t m_phase = PHASE_FADE_IN;
    std::unique_ptr<SceneTools::ScenePlayer> m_player;
    bool m_layoutLoaded = false;
    float m_timer = 0.0f;
    std::int32_t m_collectedPairs = 0;
    std::array<PanelSlot, kPanelPlaces> m_panel;
    std::int32_t m_panelCount = 0;
    bool m_tutor = false;
    std::string m_layoutName = kDefaultLayout;
    GameTools::TexturePack* m_pack = nullptr;
};

} // namespace TheGame::HoCardPairs
