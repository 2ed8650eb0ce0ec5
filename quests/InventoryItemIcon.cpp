/*
 * Builds a slot icon: a transparent empty window holding a 64-by-64 sprite and a hidden count
 * label on layer 10. For items whose total is more than one piece, SetCount shows the label and
 * rebuilds the sprite from the info's icon choice.
 */
#include "quests/InventoryItemIcon.h"

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUITextLabel.h"
#include "engine/resources/AnimationControl.h"
#include "quests/InventoryItemInfo.h"
#include "quests/InventorySlotBase.h"
#include "scenes/SceneServices.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::GUIManager;
using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{
constexpr std::uint32_t kCentred = 3;
constexpr std::int32_t kLabelLayer = 10;
} // namespace

InventoryItemIcon::InventoryItemIcon(GameTools::DataKeeper& keeper, const InventoryItemInfo& info)
    : m_keeper(keeper), m_info(info)
{
    GUIManager& gui = *GUIManager::instance;
    m_window = gui.CreateEmptyGUIWindow(nullptr);
    m_window->SetAlpha(0.0f);
    MakeSprite(info.GetIconShader());
    m_countLabel = gui.CreateGUITextLabel(Vector2{}, Vector2{50.0f, 32.0f}, m_window);
    m_countLabel->SetFont(kCountFont, nullptr);
    m_countLabel->SetAlignment(kCentred);
    m_countLabel->SetVisible(false);
    m_countLabel->SetLayer(kLabelLayer);
}

InventoryItemIcon::~InventoryItemIcon()
{
    // The sprite goes first. The label is destroyed only while the GUI manager exists, and the
    // window is released either way.
    m_sprite.reset();
    if (GUIManager::instance != nullptr)
        GUIManager::instance->DestroyGUITextLabel(m_countLabel);
    SceneTools::ReleaseGUIWindow(m_window);
}

void InventoryItemIcon::MakeSprite(const std::string& shaderName)
{
    // Replaces any earlier sprite; each new one is parented to the icon window.
    m_sprite.reset();
    m_shaderName = shaderName;
    m_sprite = std::make_unique<GameTools::Sprite2D>(m_keeper.GetShader(shaderName), Vector2{},
                                                     Vector2{kSize, kSize}, Vector2{1.0f, 1.0f});
    // A quad made from a shader starts with transparent black vertices.
    m_sprite->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_sprite->GetControl()->SetParent(m_window);
    // Only a texture with more than one frame is set looping at the icon speed.
    if (ZephraEngine::AnimationControl* animation = m_sprite->GetAnimation();
        animation != nullptr && animation->GetFrameCount() > 1)
    {
        animation->loop = true;
        animation->speed = m_info.GetIconAnimationSpeed();
        animation->playing = true;
        animation->finished = false;
    }
}

void InventoryItemIcon::SetCount(const SceneTools::SceneVariableManager& variables,
                                 std::int32_t count)
{
    const std::int32_t total = m_info.GetTotalCount();
    // With a total of 3 and a count of 2, the label reads 2/3 and the sprite is rebuilt from
    // GetIconName for count 2.
    if (total <= 1)
    {
        m_countLabel->SetVisible(false);
        return;
    }
    m_countLabel->SetText(ZephraEngine::IntToWString(count) + L"/" +
                          ZephraEngine::IntToWString(total));
    m_countLabel->SetVisible(true);
    MakeSprite(m_info.GetIconName(variables, count));
    // Hangs the icon window under the slot's window again once a slot is set.
    if (m_slot != nullptr)
        m_window->SetParent(m_slot->GetWindow());
}

} // namespace VovizUrozez
