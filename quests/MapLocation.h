#pragma once

#include <string>

namespace ZephraEngine
{
class GUIWindow;
}

namespace SceneTools
{
class SceneLayer;
}

namespace VovizUrozez
{

// One place on the in-game map: the picture the player hovers and the
// window the title scroll hangs under. Nothing is owned.
struct MapLocation
{
    SceneTools::SceneLayer* picture = nullptr;
    ZephraEngine::GUIWindow* labelWindow = nullptr;
    std::wstring title;
};

} // namespace VovizUrozez
