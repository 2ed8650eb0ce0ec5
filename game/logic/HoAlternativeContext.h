#pragma once

// What a location hands the game it offers instead of its hidden-object
// search when that game starts. Nothing is owned; the location outlives the
// game.

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class SoundCatalogue;
template <typename T>
class XMLNode;
} // namespace GameTools

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{
class SceneVariableManager;
}

namespace TheGame
{

struct HoAlternativeContext
{
    GameTools::SoundCatalogue* sounds = nullptr;
    GameTools::DataKeeper* dataKeeper = nullptr;
    GUITools::GUITextTool* textTool = nullptr;
    SceneTools::SceneVariableManager* variables = nullptr;
    // The location's sixth layer window.
    ZephraEngine::GUIWindow* parentWindow = nullptr;
    // The location's entry of the level list.
    GameTools::XMLNode<char>* levelEntry = nullptr;
};

} // namespace TheGame
