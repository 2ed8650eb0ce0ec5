/*
 * Builds and runs one scene layer from its XML node. The constructor reads the layer's own
 * attributes; CreateSprite then builds the sprite and attaches its control under the parent
 * layer's control or the layers window. CreateAnimation, BindFrameSlots, BindExternalSelection and
 * SubscribeMaps wire the layer to its animation, the container's frame slots, its selection layer
 * and scene events. SaveState and LoadState copy the layer's time, own visibility and enabled
 * flags, alpha, position and animation to and from a SceneLayerState.
 */
#include "scenes/SceneLayer.h"

#include <cstring>

#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/ResolveLayerPath.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneAnimationContainer.h"
#include "scenes/SceneEventManager.h"
#include "scenes/SceneLayerContainer.h"
#include "scenes/SceneLayerState.h"
#include "scenes/SceneServices.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;
using GameTools::XMLNode;

namespace SceneTools
{

SceneLayer::SceneLayer(XMLNode<char>& node, std::string path, GameTools::DataKeeper& keeper,
                       GUIWindow& layersWindow, SceneLayer* parentLayer, std::int32_t depth)
    : m_name(node.GetName()), m_path(std::move(path)), m_keeper(&keeper), m_node(&node),
      m_parentWindow(&layersWindow), m_parentLayer(parentLayer), m_depth(depth)
{
    node.ReadStringAttribute("cursor", m_cursor);
    // Only the exact value "1" turns it on; any other value turns it off.
    if (const char* value = node.GetAttribute("camera_ignored"))
        m_cameraIgnored = std::strcmp(value, "1") == 0;
    node.ReadVector2Attribute("click_offset", m_clickOffset);
    // "bottomleft" selects bottom-left; any other value selects centre, and a missing attribute
    // keeps the default.
    if (const char* value = node.GetAttribute("click_offset_type"))
        m_clickOffsetType =
            std::strcmp(value, "bottomleft") == 0 ? CLICK_OFFSET_BOTTOM_LEFT : CLICK_OFFSET_CENTER;
}

SceneLayer::~SceneLayer()
{
    // The animation first: it works on the sprite, which takes its control
    // with it.
    m_animationValue = nullptr;
    m_animation.reset();
}

void SceneLayer::CreateSprite()
{
    // The name is read again from the node, and the sprite's name is the full path.
    m_name = m_node->GetName();
    m_sprite = std::make_unique<GameTools::Sprite2D>(m_node, *m_keeper);
    m_sprite->SetName(m_path);
    // A parent layer with a control takes over from the layers window given to the constructor.
    if (m_parentLayer != nullptr && m_parentLayer->GetControl() != nullptr)
        m_parentWindow = m_parentLayer->GetControl();
    m_control = m_sprite->GetControl();
    m_control->SetParent(m_parentWindow);
    m_control->SetLayer(m_depth);
    m_control->SetVisible(true);
}

void SceneLayer::CreateAnimation(const SubAnimationContext& context)
{
    // m_animationValue caches the address of the animation just built; the destructor clears it
    // before the animation goes.
    m_animationValue = &m_animation.emplace(context);
}

void SceneLayer::BindFrameSlots(float& layerTime, std::uint64_t& animatedWord, std::uint64_t bit)
{
    // The current time is copied into the new slot before the pointer moves, so the layer's time
    // carries over; m_layerTime must already point somewhere.
    layerTime = *m_layerTime;
    m_layerTime = &layerTime;
    m_animatedWord = &animatedWord;
    m_animatedBit = bit;
    // An animation that is already running marks the new word at once instead of waiting for the
    // next change.
    if (m_animationValue != nullptr && m_animationValue->IsActive())
        MarkAnimated();
}

void SceneLayer::BindExternalSelection(const SceneLayerContainer& container)
{
    const char* value = m_node->GetAttribute("external_selection");
    if (value == nullptr)
        return;
    // The name is looked up by the container relative to this layer's path.
    SceneLayer* selection = container.GetLayer(m_path, value);
    if (selection == nullptr)
        AbortScene(L"Layer '" + NarrowToWide(m_path) +
                   L"': Cannot set selection layer with name '" + NarrowToWide(value) + L"'!");
    m_selectionControl = selection->GetControl();
    // The link goes both ways: this layer keeps the selection's control, and the selection layer
    // points back here.
    selection->m_selectingLayer = this;
}

void SceneLayer::SubscribeMaps(SceneEventManager& events, const SceneAnimationContainer& animations,
                               XMLNode<char>& maps)
{
    const char* value = m_node->GetAttribute("maps");
    if (value == nullptr)
        return;
    for (const std::string& mapName : SplitLayerMaps(value))
    {
        // An empty name (from "a||b") must not find the text between
        // elements, which has no name either.
        XMLNode<char>* map = mapName.empty() ? nullptr : maps.GetChild(mapName.c_str());
        if (map == nullptr)
            AbortScene(L"Layer '" + NarrowToWide(m_name) + L"': Cannot find map '" +
                       NarrowToWide(mapName) + L"'!");
        // A map's children are its entries; each entry names an animation and the event that plays
        // it.
        for (const auto* child : map->GetChildren())
        {
            // Unnamed children, such as text between elements, are not entries.
            if (child->name[0] == '\0')
                continue;
            XMLNode<char>& entry = *child->node;
            const char* animationName = entry.GetAttribute("animation");
            const char* eventName = entry.GetAttribute("event");
            if (animationName == nullptr || eventName == nullptr)
                AbortScene(L"Wrong map!");
            // The first layer to name an event creates it.
            SceneEvent* event = events.FindEvent(eventName);
            if (event == nullptr)
                event = &events.CreateEvent(eventName);
            const SceneAnimationDescription* animation = animations.FindAnimation(animationName);
            if (animation == nullptr)
                AbortScene(L"Subscribing layer '" + NarrowToWide(m_name) +
                           L"': Unknown animation: " + NarrowToWide(animationName));
            // Without "start_time" both ends stay 0, so Fire uses the fixed offset 0.
            float range[2] = {0.0f, 0.0f};
            if (const char* start = entry.GetAttribute("start_time"))
                ParseFloats(start, range, 2);
            event->Subscribe(range[0], range[1], *this, *animation);
        }
    }
}

void SceneLayer::SetEnabled(bool enabled)
{
    // The mouse control is the one enabled or disabled; without one the call does nothing.
    GUIWindow* control = GetMouseControl();
    // SetEnabled recomputes the subtree's effective state itself.
    if (control != nullptr)
        control->SetEnabled(enabled);
}

std::unique_ptr<SceneLayerState> SceneLayer::CreateState() const
{
    // The state's shape follows the animation: only a layer with an animation gets an animation
    // part.
    auto state = std::make_unique<SceneLayerState>();
    state->name = m_name;
    if (m_animationValue != nullptr)
        state->animation = m_animationValue->CreateState();
    return state;
}

void SceneLayer::SaveState(SceneLayerState& state) const
{
    state.name = m_name;
    // Own flags, not effective ones, so a hidden parent does not hide the child on load.
    state.layerTime = *m_layerTime;
    if (m_control != nullptr)
    {
        state.visible = m_control->IsOwnVisible();
        state.enabled = m_control->IsOwnEnabled();
    }
    if (m_sprite != nullptr)
    {
        state.alpha = m_sprite->GetColor().a;
        const ZephraEngine::Vector2 position = m_sprite->GetPosition();
        state.x = position.x;
        state.y = position.y;
    }
    // The animation part is filled only if the state was built by CreateState with one.
    if (m_animationValue != nullptr && state.animation != nullptr)
        m_animationValue->SaveState(*state.animation);
}

void SceneLayer::LoadState(const SceneLayerState& state)
{
    *m_layerTime = state.layerTime;
    // Each setter lets the control recompute its subtree.
    if (m_control != nullptr)
    {
        // The layer's flags, alpha and position are restored before the animation, so an animation
        // that reparents the control on load keeps the position just restored.
        m_control->SetVisible(state.visible);
        m_control->SetEnabled(state.enabled);
    }
    if (m_sprite != nullptr)
    {
        m_sprite->SetAlpha(state.alpha);
        m_sprite->SetPosition({state.x, state.y});
    }
    if (m_animationValue != nullptr && state.animation != nullptr)
        m_animationValue->LoadState(*state.animation);
}

} // namespace SceneTools
