#pragma once

// One close-up of a location: a scene in the location's group with a close
// button and a darkening layer around the close-up, fading in when opened
// and out when closed. A child subscreen freezes its parent's close
// controls while it is open.

#include <cstdint>
#include <string>

namespace ZephraEngine
{
class GUIButton;
class GUIWindow;
} // namespace ZephraEngine

namespace SceneTools
{
class SceneLayer;
class ScenePlayer;
class ScenePlayersGroup;
} // namespace SceneTools

namespace VovizUrozez
{

class Subscreen
{
public:
    // Fades per second, and the alpha at or below which it takes no input.
    static constexpr float kFadeSpeed = 4.0f;
    static constexpr float kInputAlpha = 0.0001f;

    // Adds the scene to the group under parentWindow, closed on windowLayer.
    // A missing close button or darkening layer is fatal.
    Subscreen(const std::string& name, const std::string& scenePath, Subscreen* parent,
              std::int32_t windowLayer, SceneTools::ScenePlayersGroup& scenes,
              ZephraEngine::GUIWindow* parentWindow);
    virtual ~Subscreen();

    Subscreen(const Subscreen&) = delete;
    Subscreen& operator=(const Subscreen&) = delete;

    // Logs the change and frees or freezes the parent's close controls.
    void SetOpen(bool open);
    // One frame of fading by the frame time.
    void UpdateFade();
    // The darkening layer or the close button was clicked this frame.
    bool IsCloseClicked() const;
    void SetControlsEnabled(bool enabled);

    const std::string& GetName() const { return m_name; }
    SceneTools::ScenePlayer& GetPlayer() const { return *m_player; }
    bool IsOpen() const { return m_open; }
    SceneTools::SceneLayer& GetDarkeningLayer() const { return *m_darkening; }
    ZephraEngine::GUIButton& GetCloseButton() const { return *m_closeButton; }
    Subscreen* GetParent() const { return m_parent; }

private:
    std::string m_name;
    SceneTools::ScenePlayer* m_player;
    bool m_open = false;
    SceneTools::SceneLayer* m_darkening = nullptr;
    ZephraEngine::GUIButton* m_closeButton = nullptr;
    Subscreen* m_parent;
};

} // namespace VovizUrozez
