/*
 * Builds one inventory cell: a window under the strip that holds a flash sprite, a paper-scroll
 * sprite and a name label. SetItemManager writes the item's display name into the label, sizes it
 * with LayOutName and moves the item's icon into the slot's window. Each frame, Update leads to
 * Refresh, which shows the name and scroll only while the item rests in the slot, the slot is
 * enabled and hovered, and the game is not paused. Flash restarts a one-shot animation, and
 * Refresh keeps the flash sprite visible only while that animation plays.
 */
#include "game/logic/InventorySlot.h"

#include "engine/core/MessageManager.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "game/ContentNames.h"
#include "quests/InventoryItemIcon.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventoryItemManager.h"
#include "quests/Map.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUIManager;
using ZephraEngine::Vector2;

namespace TheGame
{

namespace
{
// The flash draws far above everything else in the slot; the scroll sits one layer below the name,
// so the paper is drawn under the text.
constexpr std::int32_t kFlashLayer = 3000;
constexpr std::int32_t kScrollLayer = 399;
constexpr std::int32_t kNameLayer = 400;
// Centred across and down.
constexpr std::uint32_t kCentred = 3;
const Vector2 kFlashPosition{-12.0f, -5.0f};
const Vector2 kFlashSize{128.0f, 128.0f};
const Vector2 kNameBox{500.0f, 32.0f};
// LayOutName places the scroll's y at the label's y minus this value.
constexpr float kScrollBelowName = 22.0f;
} // namespace

// The window has to exist before the sprites and the label, because each of them is parented to
// it.
InventorySlot::InventorySlot(const Vector2& size, GameTools::DataKeeper& keeper,
                             ZephraEngine::GUIWindow* strip)
    : m_size(size)
{
    GUIManager& gui = *GUIManager::instance;
    ZephraEngine::GUIWindow* window = gui.CreateEmptyGUIWindow(strip);
    window->SetSize(size);
    SetWindow(window);

    m_flash = std::make_unique<GameTools::Sprite2D>(
        keeper.GetShader(Content::kSlotFlash), kFlashPosition, kFlashSize, Vector2{1.0f, 1.0f});
    // A made quad starts transparent black: the picture shows as it is.
    m_flash->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_flash->GetControl()->SetParent(window);
    m_flash->GetControl()->SetLayer(kFlashLayer);
    // The flash is made stopped and finished at time 0 and does not loop, so it plays once per
    // Flash call and then stops; Refresh reads that stop and hides the sprite.
    if (ZephraEngine::AnimationControl* animation = m_flash->GetAnimation())
    {
        animation->speed = kFlashFps;
        animation->loop = false;
        animation->playing = false;
        animation->finished = true;
        animation->time = 0.0f;
    }
    m_flash->GetControl()->SetVisible(false);

    ZephraEngine::Model* model = keeper.GetModel(VovizUrozez::Content::kMapScroll);
    if (model == nullptr)
        ZephraEngine::MessageManager::instance->Abort(L"No map/scroll. see InventorySlot");
    ZephraEngine::Shader* shader = keeper.GetShader(VovizUrozez::Content::kMapScroll);
    if (shader == nullptr)
        ZephraEngine::MessageManager::instance->Abort(L"No map/shader. see InventorySlot");
    m_scroll = std::make_unique<GameTools::Sprite2D>(Vector2{0.0f, 0.0f}, model, shader);
    // The scroll loops until LayOutName finds a frame for the name and freezes it there.
    if (ZephraEngine::AnimationControl* animation = m_scroll->GetAnimation())
    {
        animation->loop = true;
        animation->playing = true;
        animation->finished = false;
        animation->speed = kScrollFps;
    }
    m_scroll->GetControl()->SetParent(window);
    m_scroll->GetControl()->SetVisible(false);
    m_scroll->GetControl()->SetLayer(kScrollLayer);

    m_nameLabel = gui.CreateGUITextLabel({0.0f, 0.0f}, kNameBox, window);
    m_nameLabel->SetFont(Content::kItemNameFont, m_nameLabel->GetBaseStyle());
    m_nameLabel->SetAlignment(kCentred);
    m_nameLabel->SetMultilined(false);
    m_nameLabel->SetVisible(false);
    m_nameLabel->SetLayer(kNameLayer);
    // LayOutName also positions m_scroll, so it can only run once the scroll has been created
    // above.
    LayOutName();
}

// The sprites go first; the label is destroyed only while a GUI manager still exists to destroy
// it.
InventorySlot::~InventorySlot()
{
    m_flash.reset();
    m_scroll.reset();
    if (GUIManager::instance != nullptr)
        GUIManager::instance->DestroyGUITextLabel(m_nameLabel);
}

// Example: a slot 100 wide and a text box 60 by 20 give the label a position of (50 - 30, 110 -
// 10) = (20, 100) and put the scroll at (20, 78).
void InventorySlot::LayOutName()
{
    const ZephraEngine::BoundingBox& box = m_nameLabel->GetTextBox();
    const Vector2 size{box.localMax.x - box.localMin.x, box.localMax.y - box.localMin.y};
    m_nameLabel->SetSize(size);
    const Vector2 position{m_size.x / 2.0f - size.x / 2.0f, kNameCentreY - size.y / 2.0f};
    m_nameLabel->SetPosition(position);
    m_scroll->SetPosition({position.x, position.y - kScrollBelowName});

    ZephraEngine::AnimationControl* animation = m_scroll->GetAnimation();
    if (animation == nullptr)
        return;
    // Map::ScrollFrame picks a frame from the frame count and the text width; a negative result
    // leaves the scroll animation as it was.
    const std::int64_t frame = VovizUrozez::Map::ScrollFrame(animation->GetFrameCount(), size.x);
    if (frame < 0)
        return;
    // The animation is parked on one frame: current and next are the same frame and blend is 0, so
    // nothing is interpolated toward a later frame.
    animation->playing = false;
    animation->finished = true;
    animation->time = static_cast<float>(frame);
    animation->currentFrame = static_cast<std::uint32_t>(frame);
    animation->nextFrame = animation->currentFrame;
    animation->blend = 0.0f;
}

// A null item stops after the base call, which leaves the old label text and layout untouched.
void InventorySlot::SetItemManager(VovizUrozez::InventoryItemManager* item)
{
    InventorySlotBase::SetItemManager(item);
    if (item == nullptr)
        return;
    // Laid out here, once: a resting slot only shows or hides the name.
    m_nameLabel->SetSize(kNameBox);
    m_nameLabel->SetText(item->GetInfo().GetDisplayName());
    m_nameLabel->SetTextColor({0.0f, 0.0f, 0.0f, 1.0f}, m_nameLabel->GetBaseStyle());
    LayOutName();
    item->GetIcon().SetSlot(this);
    // The icon's window moves into the slot's window, so it is drawn and placed with the slot.
    item->GetIcon().GetWindow()->SetParent(GetWindow());
}

void InventorySlot::Update(bool paused)
{
    // This overload reads the window's own enabled state; the two-argument overload combines the
    // strip flag it is given with IsOwnEnabled.
    Refresh(paused, GetWindow()->IsEnabled());
}

void InventorySlot::Update(bool paused, bool stripEnabled)
{
    Refresh(paused, stripEnabled && GetWindow()->IsOwnEnabled());
}

void InventorySlot::Refresh(bool paused, bool enabled)
{
    // The base update runs before the slot decides what to show.
    InventorySlotBase::Update(paused);
    const ZephraEngine::GUIWindow* window = GetWindow();
    const bool show =
        GetItemManager()->GetState() == VovizUrozez::InventoryItemManager::STATE_IN_SLOT &&
        enabled && window->IsHovered() && !paused;
    // m_nameShown holds the last visibility that was applied, so the scroll and the label are only
    // touched when the result changes.
    if (show != m_nameShown)
    {
        m_scroll->GetControl()->SetVisible(show);
        m_nameLabel->SetVisible(show);
        m_nameShown = show;
    }
    const ZephraEngine::AnimationControl* flash = m_flash->GetAnimation();
    const bool flashing = flash != nullptr && flash->playing;
    // Set on a change only: a set walks the control's subtree.
    if (m_flash->GetControl()->IsOwnVisible() != flashing)
        m_flash->GetControl()->SetVisible(flashing);
}

// Rewinds the animation to time 0 and frame 0 and sets it playing; the sprite itself only becomes
// visible at the next Refresh.
void InventorySlot::Flash()
{
    ZephraEngine::AnimationControl* animation = m_flash->GetAnimation();
    if (animation == nullptr)
        return;
    animation->time = 0.0f;
    animation->currentFrame = 0;
    animation->playing = true;
    animation->finished = false;
}

} // namespace TheGame
