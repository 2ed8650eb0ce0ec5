#pragma once

// Every layer of one scene: built from the "layers" tree in document order
// (a layer before its children), found by path, updated once a frame, with
// the list of layers under the mouse (its first entry is the hovered layer).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/SceneLayer.h"

namespace ZephraEngine
{
class Camera;
class GUISlider;
} // namespace ZephraEngine

namespace GUITools
{
class GUITextTool;
}

namespace SceneTools
{

class SceneLayerContainerState;
class SceneVariableManager;

class SceneLayerContainer
{
public:
    // Makes the layers window under sceneWindow and the top window under
    // it, then the layer objects. A root without "layers" aborts; a
    // duplicate path throws Error.
    SceneLayerContainer(GameTools::XMLNode<char>& root, GameTools::DataKeeper& keeper,
                        GUITools::GUITextTool* textTool, SceneVariableManager& variables,
                        ZephraEngine::GUIWindow& sceneWindow);
    // The layers (their sprites, controls and animations), then the windows.
    virtual ~SceneLayerContainer();

    SceneLayerContainer(const SceneLayerContainer&) = delete;
    SceneLayerContainer& operator=(const SceneLayerContainer&) = delete;

    void LoadLayers(GameTools::XMLNode<char>& root);
    // Sprites, then animations, selections and the slider map. True once
    // every layer is complete, which one call always reaches.
    bool CreateLayers();

    // path resolved against base (ResolveLayerPath); null when missing.
    SceneLayer* GetLayer(std::string_view base, std::string_view path) const;
    // Every layer whose own name is name, in document order; out is emptied
    // first.
    std::size_t FindLayersByName(std::string_view name, std::vector<SceneLayer*>& out) const;
    // The last layer in document order whose shown test control holds the
    // point (and, for the own control of a pack sprite, its hit mask).
    SceneLayer* GetLayerAtPoint(const ZephraEngine::Vector2& point) const;
    void SetCamera(ZephraEngine::Camera* camera);
    // Layer times and animations, then the under-cursor list from the hover
    // flags the GUI manager set earlier in the frame.
    void Update();
    void SetPaused(bool paused);
    // A state shaped like the layers, in their order.
    std::unique_ptr<SceneLayerContainerState> CreateState() const;
    // A state with another number of layers aborts.
    void SaveState(SceneLayerContainerState& state) const;
    void LoadState(const SceneLayerContainerState& state);
    // An unknown slider aborts.
    std::uint32_t GetSliderTick(const std::string& path) const;
    std::uint32_t GetSliderTickCount(const std::string& path) const;

    const std::vector<std::unique_ptr<SceneLayer>>& GetLayers() const { return m_layers; }
    const std::vector<SceneLayer*>& GetUnderCursor() const { return m_underCursor; }
    // The hovered layer's path, or "".
    const std::string& GetHoveredPath() const;
    bool IsHovered() const { return m_hovered; }
    bool IsInputEnabled() const { return m_inputEnabled; }
    void SetInputEnabled(bool enabled) { m_inputEnabled = enabled; }
    ZephraEngine::GUIWindow* GetTopWindow() const { return m_topWindow; }
    ZephraEngine::GUIWindow* GetLayersWindow() const { return m_layersWindow; }
    ZephraEngine::Camera* GetCamera() const { return m_camera; }

private:
    // The hover walk's view of one layer: the control whose hover flag
    // counts and the layer listed while it is set.
    struct HoverEntry
    {
        const ZephraEngine::GUIWindow* control;
        SceneLayer* listed;
    };

    ZephraEngine::GUISlider& FindSlider(const std::string& path) const;
    void BuildHoverWalk();
    // Gives every layer its slot in the blocks below.
    void BindFrameSlots();
    // The marked layers' animations, in document order.
    void UpdateAnimations();

    GameTools::DataKeeper* m_keeper;
    GUITools::GUITextTool* m_textTool;
    // Per layer, in document order and in one block each, so the frame
    // reads no layer object that has nothing to animate: the layer times,
    // and a bit per layer whose animation may have work (set by the
    // animation, cleared here once it has none).
    std::vector<float> m_layerTimes;
    std::vector<std::uint64_t> m_animated;
    std::vector<std::unique_ptr<SceneLayer>> m_layers;
    std::map<std::string, SceneLayer*, std::less<>> m_byPath;
    std::vector<SceneLayer*> m_underCursor;
    // Back to front, in one block: the frame reads every layer's flag, and a
    // walk through each layer's own allocation waits on two loads per layer.
    // Controls and selections are fixed once CreateLayers has run.
    std::vector<HoverEntry> m_hoverWalk;
    std::map<std::string, ZephraEngine::GUISlider*, std::less<>> m_sliders;
    ZephraEngine::GUIWindow* m_topWindow = nullptr;
    ZephraEngine::GUIWindow* m_layersWindow = nullptr;
    std::string m_empty;
    ZephraEngine::Camera* m_camera = nullptr;
    SceneVariableManager* m_variables;
    std::uint32_t m_creationIndex = 0;
    bool m_creationPass = false;
    bool m_hovered = false;
    bool m_inputEnabled = true;
};

} // namespace SceneTools
