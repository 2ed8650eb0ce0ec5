#pragma once

// One named animation of a scene's "animations" section. The node stays in
// the scene player's expanded tree, which outlives the description.

#include <string>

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

private:
    std::string m_name;
    GameTools::XMLNode<char>* m_node;
};

} // namespace SceneTools
