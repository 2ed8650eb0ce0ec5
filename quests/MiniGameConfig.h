#pragma once

#include <string>

#include "tools/XMLNode.h"

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
} // namespace SceneTools

namespace VovizUrozez
{

// One registered minigame of a location: its level-list entry and the
// layers of the location scene it opens with. Nothing is owned.
struct MiniGameConfig
{
    std::string name;
    // The factory's key.
    std::string type;
    SceneTools::SceneLayer* layer = nullptr;
    SceneTools::SceneLayer* clickAreaLayer = nullptr;
    SceneTools::ScenePlayer* scenePlayer = nullptr;
    GameTools::XMLNode<char>* node = nullptr;
};

} // namespace VovizUrozez
