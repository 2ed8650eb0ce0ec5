#pragma once

#include "tools/XMLNode.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class ScenePlayer;
class ScenePlayersGroup;
class SceneVariableManager;
} // namespace SceneTools

namespace VovizUrozez
{

class HintSystem;

// What every minigame is built from. Nothing is owned; the minigame manager
// fills it from the running location and the minigame's entry.
struct MiniGameContext
{
    GameTools::DataKeeper* gameData = nullptr;
    GameTools::DataKeeper* locationData = nullptr;
    GUITools::GUITextTool* textTool = nullptr;
    GameTools::SoundCatalogue* sounds = nullptr;
    SceneTools::ScenePlayersGroup* scenes = nullptr;
    // The scene that holds the minigame's layer.
    SceneTools::ScenePlayer* scenePlayer = nullptr;
    SceneTools::SceneVariableManager* variables = nullptr;
    HintSystem* hintSystem = nullptr;
    // The minigame's element of the level's "mini_games" node.
    GameTools::XMLNode<char>* node = nullptr;
    // The click-area layer's window; may be null.
    ZephraEngine::GUIWindow* clickAreaWindow = nullptr;
    // The minigame layer's window: the parent of the minigame's own window.
    ZephraEngine::GUIWindow* layerWindow = nullptr;
};

} // namespace VovizUrozez
