#pragma once

// One child of an animation node: the kind by element name and the node
// whose attributes configure it (owned by the player's expanded tree).

#include <cstdint>

#include "tools/XMLNode.h"

namespace SceneTools
{

class SceneSubAnimationDescription
{
public:
    // An element name outside the type table aborts.
    explicit SceneSubAnimationDescription(GameTools::XMLNode<char>& node);
    virtual ~SceneSubAnimationDescription() = default;

    SceneSubAnimationDescription(const SceneSubAnimationDescription&) = delete;
    SceneSubAnimationDescription& operator=(const SceneSubAnimationDescription&) = delete;

    std::uint32_t GetTypeId() const { return m_typeId; }
    GameTools::XMLNode<char>& GetNode() const { return *m_node; }

private:
    std::uint32_t m_typeId;
    GameTools::XMLNode<char>* m_node;
};

} // namespace SceneTools
