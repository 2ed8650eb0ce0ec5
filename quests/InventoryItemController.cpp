/*
 * Runs one item's flight from the give-item pop-up to a target point. Start hangs the item in the
 * pop-up and sets it fading in. Update waits at step 0 until the pop-up asks to close, then turns
 * the pop-up position into a screen start, launches the item's straight flight and shows the
 * particle trail at step 1. The trail follows the item until its movement leaves the path state.
 * At that point the owner's notifier, if any, is told once and the controller is finished.
 */
#include "quests/InventoryItemController.h"

#include "engine/core/Vector3.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/CameraManager.h"
#include "engine/resources/Model.h"
#include "engine/resources/ParticleSystem.h"
#include "engine/resources/ParticleSystemManager.h"
#include "engine/resources/SpriteGroup.h"
#include "quests/GiveItemPopUpWindowBase.h"
#include "quests/InventoryItem.h"
#include "quests/InventoryItemManager.h"
#include "quests/InventoryNotifierBase.h"
#include "tools/DataKeeper.h"

using ZephraEngine::Model;
using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{
const Vector2 kMiddle{512.0f, 386.0f};
// At 10 alpha per second the item fades in over about a tenth of a second.
constexpr float kFadeSpeed = 10.0f;
} // namespace

InventoryItemController::InventoryItemController(const std::string& partName,
                                                 InventoryItemManager& owner,
                                                 const InventoryItemInfo& info,
                                                 GameTools::DataKeeper& keeper)
    : m_item(std::make_unique<InventoryItem>(partName, keeper, info)), m_owner(owner)
{
    // Without a particle manager no trail is made, and every later trail step is skipped.
    ZephraEngine::ParticleSystemManager* particles = ZephraEngine::ParticleSystemManager::instance;
    if (particles == nullptr)
        return;
    m_trail = particles->CreateParticleSystem(*keeper.GetParticleSystem(kTrail));
    ZephraEngine::Camera* camera = ZephraEngine::GUIManager::instance->GetCamera();
    // Uses the default camera when the GUI manager has none.
    if (camera == nullptr && ZephraEngine::CameraManager::instance != nullptr)
        camera = ZephraEngine::CameraManager::instance->GetDefaultCamera();
    m_trail->GetSpriteGroup().SetCamera(camera);
    Model& model = m_trail->GetSpriteGroup().GetModel();
    // The trail stays hidden until StartTrail.
    model.SetFlags(Model::kNoDepthKey);
    model.ClearFlags(Model::kVisible);
}

InventoryItemController::~InventoryItemController()
{
    m_item.reset();
    if (m_trail != nullptr && ZephraEngine::ParticleSystemManager::instance != nullptr)
        ZephraEngine::ParticleSystemManager::instance->ReleaseParticleSystem(m_trail);
}

void InventoryItemController::Start(const Vector2& target, GiveItemPopUpWindowBase& popUp,
                                    ZephraEngine::GUIWindow* window)
{
    // Held relative to the pop-up; Update adds the pop-up position before the flight starts.
    m_start = popUp.GetItemPlacePosition();
    m_middle = kMiddle;
    m_end = target;
    m_window = window;
    m_popUp = &popUp;
    popUp.AttachItemIcon(*m_item);
    m_item->SetAlpha(0.0f);
    m_item->SetFadeIn(true);
    m_item->SetFadeSpeed(kFadeSpeed);
    m_item->SetFading(true);
    m_item->GetControl()->SetVisible(true);
    m_step = 0;
    m_state = kFromPopUp;
}

// The trail shows and emits from where the flight leaves the pop-up.
void InventoryItemController::StartTrail()
{
    if (m_trail == nullptr)
        return;
    m_trail->offset = ZephraEngine::Vector3{m_start.x, m_start.y, 0.0f};
    m_trail->cycleTime = 0.0f;
    m_trail->loop = true;
    m_trail->emitting = true;
    m_trail->GetSpriteGroup().GetModel().SetFlags(Model::kVisible);
}

void InventoryItemController::Update()
{
    if (m_step == 0 && m_popUp != nullptr && m_popUp->IsCloseRequested())
    {
        // Runs once: moving to step 1 keeps this block from firing again.
        m_start = m_popUp->GetItemPlacePosition() + m_popUp->GetPosition();
        m_item->SetPosition(m_start);
        m_item->MoveTo(m_window, m_start, m_middle, m_end);
        StartTrail();
        m_step = 1;
    }
    if (m_step == 1 && !m_finished)
    {
        const Vector2 position = m_item->GetPosition();
        if (m_trail != nullptr)
            m_trail->offset = ZephraEngine::Vector3{position.x, position.y, 0.0f};
        // The item leaves the path state in its own update once progress passes the end, so the
        // landing is seen on the following call.
        if (m_item->GetMoveState() != InventoryItem::MOVE_PATH)
        {
            if (m_trail != nullptr)
                m_trail->Stop();
            if (InventoryNotifierBase* notifier = m_owner.GetNotifier())
                notifier->Notify(m_owner);
            m_finished = true;
        }
    }
    // Runs on every call, so the fade-in plays while the item still waits in the pop-up.
    m_item->Update();
}

} // namespace VovizUrozez
