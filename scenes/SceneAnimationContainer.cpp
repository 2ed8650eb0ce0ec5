/*
 * Reads the root's "animations" child and keeps one description per named element. They are keyed
 * in a map whose transparent comparator lets FindAnimation look up by string_view without building
 * a string.
 */
#include "scenes/SceneAnimationContainer.h"

#include "engine/core/StringUtils.h"
#include "scenes/SceneServices.h"

namespace SceneTools
{

SceneAnimationContainer::SceneAnimationContainer(GameTools::XMLNode<char>& root)
{
    GameTools::XMLNode<char>* animations = root.GetChild("animations");
    if (animations == nullptr)
        return;
    for (const auto* child : animations->GetChildren())
    {
        // Text between elements has no name.
        if (child->name[0] == '\0')
            continue;
        auto description = std::make_unique<SceneAnimationDescription>(*child->node);
        // The name is copied before the description is moved into the map.
        const std::string name = description->GetName();
        // For a duplicate name, try_emplace leaves the map holding the first description, then the
        // scene aborts.
        if (!m_animations.try_emplace(name, std::move(description)).second)
            AbortScene(L"Animation with name '" + ZephraEngine::NarrowToWide(name) +
                       L"' already exist in scene!");
    }
}

SceneAnimationDescription* SceneAnimationContainer::FindAnimation(std::string_view name) const
{
    const auto found = m_animations.find(name);
    return found == m_animations.end() ? nullptr : found->second.get();
}

} // namespace SceneTools
