/*
 * Keeps one named scene event's subscriptions, each pairing a layer with an animation description
 * and a start-offset range. Firing walks the list in subscription order: it draws each offset,
 * filters by layer path, restarts the layer's animation and makes its control visible. The
 * subscriptions hold raw pointers, so the event manager drops a container's layers through
 * Unsubscribe before those layers are destroyed.
 */
#include "scenes/SceneEvent.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneLayer.h"

namespace SceneTools
{

namespace
{
// A maximum below this means no range, so the minimum is used as the fixed offset.
constexpr float kNoRange = 0.0001f;
}

SceneEvent::SceneEvent(std::string name) : m_name(std::move(name)) {}

void SceneEvent::Subscribe(float startMinimum, float startMaximum, SceneLayer& layer,
                           const SceneAnimationDescription& animation)
{
    // Only pointers are kept; the layer and description must outlive the subscription or be
    // unsubscribed first.
    m_subscriptions.push_back({&layer, &animation, startMinimum, startMaximum});
}

void SceneEvent::Fire(float startTime, std::string_view layers)
{
    for (const SceneEventSubscription& subscription : m_subscriptions)
    {
        // With minimum 0.5 and maximum 0 the offset is exactly 0.5; with minimum 0 and maximum 2
        // it is a random value between 0 and 2.
        const float offset =
            subscription.startMaximum < kNoRange
                ? subscription.startMinimum
                : ZephraEngine::RandomBetween(subscription.startMinimum, subscription.startMaximum);
        SceneLayer& layer = *subscription.layer;
        // A plain substring test: the filter "menu" matches any layer whose path contains "menu"
        // anywhere.
        if (!layers.empty() && layer.GetPath().find(layers) == std::string::npos)
            continue;
        if (SceneAnimation* animation = layer.GetAnimation())
            animation->Change(*subscription.animation, layer.GetLayerTime(), startTime, offset);
        if (ZephraEngine::GUIWindow* control = layer.GetControl())
            control->SetVisible(true);
    }
}

// Removes all matching entries in one pass, keeping the others in order.
void SceneEvent::Unsubscribe(const std::unordered_set<const SceneLayer*>& layers)
{
    std::erase_if(m_subscriptions, [&](const SceneEventSubscription& subscription)
                  { return layers.count(subscription.layer) != 0; });
}

} // namespace SceneTools
