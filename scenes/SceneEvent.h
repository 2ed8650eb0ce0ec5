#pragma once

// A named event of a scene and its subscriptions: firing it plays each
// subscribed layer's animation and shows the layer. Names are lower-cased.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace SceneTools
{

class SceneAnimationDescription;
class SceneLayer;

struct SceneEventSubscription
{
    SceneLayer* layer = nullptr;
    const SceneAnimationDescription* animation = nullptr;
    float startMinimum = 0.0f;
    float startMaximum = 0.0f;
};

class SceneEvent
{
public:
    // name must be lower-cased already.
    explicit SceneEvent(std::string name);
    virtual ~SceneEvent() = default;

    SceneEvent(const SceneEvent&) = delete;
    SceneEvent& operator=(const SceneEvent&) = delete;

    // The same layer may subscribe again, even to the same animation.
    void Subscribe(float startMinimum, float startMaximum, SceneLayer& layer,
                   const SceneAnimationDescription& animation);
    // For each subscription: the start offset is drawn (also for layers the
    // filter then skips), then, unless layers is not empty and not part of
    // the layer's path, the animation plays and the layer shows.
    void Fire(float startTime, std::string_view layers);
    // Drops every subscription of these layers.
    void Unsubscribe(const std::unordered_set<const SceneLayer*>& layers);

    const std::string& GetName() const { return m_name; }
    const std::vector<SceneEventSubscription>& GetSubscriptions() const { return m_subscriptions; }

private:
    std::string m_name;
    std::vector<SceneEventSubscription> m_subscriptions;
};

} // namespace SceneTools
