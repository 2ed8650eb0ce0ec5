/*
 * Manages hint arrows as one pre-built sprite per Arrow value, all created transparent at
 * construction, with mirrored entries flipped so right-facing arrows reuse the left pictures.
 * ShowArrow turns a direction name into an Arrow through a lookup table, moves that sprite onto
 * the requested parent centred on the point, and makes it current. Each Update then fades the
 * current sprite in until kShowSeconds of frame time have passed, fades it out, and once it is
 * nearly transparent returns it to the manager's window and clears it. Because ShowArrow refuses
 * while a sprite is current, at most one arrow is ever up.
 */
#include "game/logic/HintArrowsManager.h"

#include <utility>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "game/ContentNames.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{

// Alpha below this counts as fully faded; repeated float subtraction need not land exactly on
// zero.
constexpr float kGone = 0.0001f;

struct ArrowPicture
{
    const char* shader;
    Vector2 size;
    bool mirrored;
};

// In the order of the Arrow values.
const ArrowPicture kPictures[HintArrowsManager::ARROW_COUNT] = {
    {Content::kArrowLeft, {128.0f, 64.0f}, false},
    {Content::kArrowLeft, {128.0f, 64.0f}, true},
    {Content::kArrowLeftUp, {128.0f, 128.0f}, false},
    {Content::kArrowLeftUp, {128.0f, 128.0f}, true},
    {Content::kArrowRightDown, {128.0f, 128.0f}, false},
    {Content::kArrowBack, {96.0f, 192.0f}, false},
    {Content::kArrowForward, {48.0f, 96.0f}, false},
    {Content::kArrowUp, {48.0f, 192.0f}, false},
    {Content::kArrowDown, {48.0f, 192.0f}, false},
};

// The cursor names scene layers carry; there is no left-down arrow.
const std::pair<const char*, HintArrowsManager::Arrow> kDirections[] = {
    {"arrow_left", HintArrowsManager::ARROW_LEFT},
    {"arrow_right", HintArrowsManager::ARROW_RIGHT},
    {"arrow_up", HintArrowsManager::ARROW_UP},
    {"arrow_down", HintArrowsManager::ARROW_DOWN},
    {"arrow_into", HintArrowsManager::ARROW_UP},
    {"arrow_forward", HintArrowsManager::ARROW_FORWARD},
    {"arrow_back", HintArrowsManager::ARROW_BACK},
    {"arrow_right_up", HintArrowsManager::ARROW_RIGHT_UP},
    {"arrow_right_down", HintArrowsManager::ARROW_RIGHT_DOWN},
    {"arrow_left_up", HintArrowsManager::ARROW_LEFT_UP},
};

} // namespace

HintArrowsManager::HintArrowsManager(GameTools::DataKeeper& keeper, ZephraEngine::GUIWindow* parent)
    : m_parent(parent)
{
    // kPictures is indexed by Arrow, so entry 1 (ARROW_RIGHT) is the left picture flipped and
    // entry 3 (ARROW_RIGHT_UP) the left-up picture flipped.
    for (std::size_t i = 0; i < ARROW_COUNT; ++i)
    {
        const ArrowPicture& picture = kPictures[i];
        m_arrows[i] = std::make_unique<GameTools::Sprite2D>(keeper.GetShader(picture.shader),
                                                            Vector2{0.0f, 0.0f}, picture.size,
                                                            Vector2{1.0f, 1.0f});
        // Windows are made visible but with zero alpha, so nothing shows until a fade raises it.
        m_arrows[i]->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        ZephraEngine::GUIWindow* window = m_arrows[i]->GetControl();
        window->SetVisible(true);
        if (picture.mirrored)
            window->FlipHorizontally();
    }
}

HintArrowsManager::~HintArrowsManager() = default;

HintArrowsManager::Arrow HintArrowsManager::ArrowFor(const std::string& direction)
{
    // Linear search where the first match wins; "arrow_into" shares ARROW_UP, and any name absent
    // from the table, such as a left-down one, falls through.
    for (const auto& [name, arrow] : kDirections)
        if (direction == name)
            return arrow;
    // ARROW_COUNT doubles as the not-found marker; ShowArrow checks it before indexing m_arrows,
    // which has exactly ARROW_COUNT slots.
    return ARROW_COUNT;
}

GameTools::Sprite2D* HintArrowsManager::ShowArrow(const std::string& direction,
                                                  const Vector2& point,
                                                  ZephraEngine::GUIWindow* parent)
{
    // A new arrow waits until the last one has faded out completely.
    if (m_current != nullptr)
        return nullptr;
    const Arrow arrow = ArrowFor(direction);
    if (arrow == ARROW_COUNT)
        return nullptr;
    GameTools::Sprite2D& sprite = *m_arrows[arrow];
    ZephraEngine::GUIWindow* window = sprite.GetControl();
    window->SetLayer(kGuiLayer);
    window->SetVisible(true);
    window->SetParent(parent != nullptr ? parent : m_parent);
    // The point is the arrow's centre: a 128×64 window at point (500, 300) gets its top-left at
    // (436, 268).
    sprite.SetPosition(point - window->GetSize() * 0.5f);
    m_showing = true;
    // The show timer restarts for every new arrow.
    m_elapsed = 0.0f;
    m_current = &sprite;
    return m_current;
}

void HintArrowsManager::Update()
{
    if (m_current == nullptr)
        return;
    const float frame = ZephraEngine::TimerManager::instance->GetFrameTime();
    m_elapsed += frame;
    // After three seconds the fade direction flips from in to out.
    if (m_elapsed >= kShowSeconds)
        m_showing = false;
    // Alpha moves by kFadeSpeed times the frame time, for example 0.032 on a 16 ms frame.
    const float alpha = m_current->AddAlpha((m_showing ? kFadeSpeed : -kFadeSpeed) * frame);
    // Only a fading arrow ends: a first frame too short to show it must not
    // drop it unseen.
    if (alpha < kGone && !m_showing)
    {
        // Back home: the scene it pointed into may go before the manager.
        m_current->GetControl()->SetParent(m_parent);
        // Clearing the current sprite is what lets the next ShowArrow succeed.
        m_current = nullptr;
    }
}

} // namespace TheGame
