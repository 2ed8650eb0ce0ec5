#pragma once

// The saver's resource registry, with the root window of its GUI and one
// child window under it for the scene.

#include "tools/DataKeeper.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace ScenePlayer
{

class GameData : public GameTools::DataKeeper
{
public:
    GameData() = default;
    // Takes its two windows out of the GUI manager (those it still holds).
    ~GameData() override;

    // Makes the two windows at load step 101 or when loading at once; false
    // (nothing made) for any other step.
    bool FinishLoading(std::uint32_t step) override;

    ZephraEngine::GUIWindow* GetRootWindow() const { return m_root; }
    ZephraEngine::GUIWindow* GetChildWindow() const { return m_child; }

private:
    ZephraEngine::GUIWindow* m_root = nullptr;
    ZephraEngine::GUIWindow* m_child = nullptr;
};

} // namespace ScenePlayer
