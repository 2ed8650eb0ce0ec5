#pragma once

// One named animation of a scene's "animations" section. The node stays in
// the scene player's expanded tree, which outlives the description.

#include <memory>
#include <string>
#include <vector>

#include "scenes/SceneSubAnimationDescription.h"
#include "tools/XMLNode.h"

namespace SceneTools
{

class SceneAnimationDescription
{
public:
    explicit SceneAnimationDescription(GameTools::XMLNode<char>& node);
    virtual ~SceneAnimationDescription() = default;

    SceneAnimationDescription(const SceneAnimationDescription&) = delete;
    SceneAnimationDescription& operator=(const SceneAnimationDescription&) = delete;

    const std::string& GetName() const { return m_name; }
    GameTools::XMLNode<char>& GetNode() const { return *m_node; }
    // One per child element, in document order.
    const std::vector<std::unique_ptr<SceneSubAnimationDescription>>& GetSubAnimations() const
    {
        return m_subAnimations;
    }

private:
    std::string m_name;
    GameTools::XMLNode<char>* m_node;
    std::vector<std::unique_ptr<SceneSubAnimationDescription>> m_subAnimations;
};

} // namespace SceneTools
