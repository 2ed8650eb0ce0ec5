#pragma once

// One layer of a scene: a sprite (a picture or a GUI control) placed in the
// scene's tree of layers under its full path, with the scene's extras: its
// animation, cursor name, click offset, GUI depth and an optional other
// layer whose control detects the mouse for it ("external_selection").

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/SceneAnimation.h"
#include "tools/XMLNode.h"

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace SceneTools
{

class SceneAnimationContainer;
class SceneEventManager;
class SceneLayerContainer;
class SceneLayerState;

class alignas(64) SceneLayer
{
public:
    enum ClickOffsetType : std::int32_t
    {
        CLICK_OFFSET_CENTER = 0,
        CLICK_OFFSET_BOTTOM_LEFT = 1,
    };

    // Reads the scene's own attributes; the sprite and the animation come
    // later (CreateSprite, CreateAnimation).
    SceneLayer(GameTools::XMLNode<char>& node, std::string path, GameTools::DataKeeper& keeper,
               ZephraEngine::GUIWindow& layersWindow, SceneLayer* parentLayer, std::int32_t depth);
    virtual ~SceneLayer();

    SceneLayer(const SceneLayer&) = delete;
    SceneLayer& operator=(const SceneLayer&) = delete;

    // The sprite from the node; its control hangs under the parent layer's
    // control (made first) or the layers window, at the layer's depth, shown.
    void CreateSprite();
    void CreateAnimation(const SubAnimationContext& context);
    // Resolves "external_selection" against this layer's path; an unknown
    // layer aborts.
    void BindExternalSelection(const SceneLayerContainer& container);
    // Subscribes this layer to the events of the maps its "maps" attribute
    // names; content errors abort.
    void SubscribeMaps(SceneEventManager& events, const SceneAnimationContainer& animations,
                       GameTools::XMLNode<char>& maps);
    // Layer time by the frame's step, then the animation.
    void Update(float step)
    {
        *m_layerTime += step;
        if (m_animationValue != nullptr)
            m_animationValue->Update(*m_layerTime);
    }
    // The animation's part of Update, on the layer time as it stands; false
    // once the animation has nothing left to update.
    bool UpdateAnimation()
    {
        if (m_animationValue == nullptr)
            return false;
        m_animationValue->Update(*m_layerTime);
        return m_animationValue->IsActive();
    }
    // Moves the layer time into the container's block, and makes the
    // layer's animated mark the given bit of animatedWord there.
    void BindFrameSlots(float& layerTime, std::uint64_t& animatedWord, std::uint64_t bit);
    // Called by the animation when it has slots to update again.
    void MarkAnimated()
    {
        if (m_animatedWord != nullptr)
            *m_animatedWord |= m_animatedBit;
    }
    // The control that detects the mouse for this layer: the selection
    // control when there is one, else the own control (null before
    // CreateSprite).
    ZephraEngine::GUIWindow* GetMouseControl() const
    {
        return m_selectionControl != nullptr ? m_selectionControl : m_control;
    }
    bool IsMouseOver() const
    {
        const ZephraEngine::GUIWindow* control = GetMouseControl();
        return control != nullptr && control->IsHovered();
    }
    // On the selection control when there is one, else on the own control.
    void SetEnabled(bool enabled);
    // A state named after the layer, with one slot per sub-animation.
    std::unique_ptr<SceneLayerState> CreateState() const;
    void SaveState(SceneLayerState& state) const;
    void LoadState(const SceneLayerState& state);

    const std::string& GetName() const { return m_name; }
    const std::string& GetPath() const { return m_path; }
    SceneLayer* GetSelectingLayer() const { return m_selectingLayer; }
    GameTools::XMLNode<char>& GetNode() const { return *m_node; }
    GameTools::Sprite2D* GetSprite() const { return m_sprite.get(); }
    // The layer's control; null before CreateSprite.
    ZephraEngine::GUIWindow* GetControl() const { return m_control; }
    ZephraEngine::GUIWindow* GetParentWindow() const { return m_parentWindow; }
    SceneLayer* GetParentLayer() const { return m_parentLayer; }
    ZephraEngine::GUIWindow* GetSelectionControl() const { return m_selectionControl; }
    // Null before CreateAnimation.
    SceneAnimation* GetAnimation() { return m_animationValue; }
    const SceneAnimation* GetAnimation() const { return m_animationValue; }
    std::int32_t GetDepth() const { return m_depth; }
    const std::string& GetCursor() const { return m_cursor; }
    float GetLayerTime() const { return *m_layerTime; }
    void SetLayerTime(float time) { *m_layerTime = time; }
    bool IsCameraIgnored() const { return m_cameraIgnored; }
    const ZephraEngine::Vector2& GetClickOffset() const { return m_clickOffset; }
    std::int32_t GetClickOffsetType() const { return m_clickOffsetType; }

private:
    // What Update reads comes first and, with the class aligned to a cache
    // line, shares one line with the animation's first fields. The time is
    // the layer's own until the container binds it to its block.
    float* m_layerTime = &m_ownLayerTime;
    // m_animation's value once made; the optional's flag lies past it.
    SceneAnimation* m_animationValue = nullptr;
    // Destroyed by hand before the sprite it animates.
    std::optional<SceneAnimation> m_animation;
    // The sprite's control.
    ZephraEngine::GUIWindow* m_control = nullptr;
    ZephraEngine::GUIWindow* m_selectionControl = nullptr;
    SceneLayer* m_selectingLayer = nullptr;
    std::uint64_t* m_animatedWord = nullptr;
    std::uint64_t m_animatedBit = 0;
    float m_ownLayerTime = 0.0f;
    std::string m_name;
    std::string m_path;
    GameTools::DataKeeper* m_keeper;
    GameTools::XMLNode<char>* m_node;
    std::unique_ptr<GameTools::Sprite2D> m_sprite;
    ZephraEngine::GUIWindow* m_parentWindow;
    SceneLayer* m_parentLayer;
    std::int32_t m_depth;
    std::string m_cursor;
    bool m_cameraIgnored = false;
    ZephraEngine::Vector2 m_clickOffset;
    std::int32_t m_clickOffsetType = CLICK_OFFSET_CENTER;
};

} // namespace SceneTools
