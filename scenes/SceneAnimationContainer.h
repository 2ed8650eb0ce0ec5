#pragma once

// A scene's animations by exact name, from the root's "animations" section.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "scenes/SceneAnimationDescription.h"

namespace SceneTools
{

class SceneAnimationContainer
{
public:
    // No "animations" child gives an empty container; a name met twice
    // aborts.
    explicit SceneAnimationContainer(GameTools::XMLNode<char>& root);
    virtual ~SceneAnimationContainer() = default;

    SceneAnimationContainer(const SceneAnimationContainer&) = delete;
    SceneAnimationContainer& operator=(const SceneAnimationContainer&) = delete;

    // Null for an unknown name.
    SceneAnimationDescription* FindAnimation(std::string_view name) const;
    std::size_t GetCount() const { return m_animations.size(); }

private:
    std::map<std::string, std::unique_ptr<SceneAnimationDescription>, std::less<>> m_animations;
};

} // namespace SceneTools
