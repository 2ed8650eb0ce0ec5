/*
 * Holds a scene's layers in document order, each parent before its children, with a path index, a
 * slider index and two per-frame blocks the layers are bound into. The constructor makes the
 * windows and runs LoadLayers, which builds the layer objects, gives them depths and binds their
 * time and animated slots. CreateLayers must then run to make sprites, animations and selections
 * and to build the hover walk. Update moves every time, runs only the marked animations and lists
 * the hovered layers, and the state methods pair layer i with state entry i.
 */
#include "scenes/SceneLayerContainer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>

#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUISlider.h"
#include "engine/gui/GUIWindow.h"
#include "scenes/ResolveLayerPath.h"
#include "scenes/SceneAnimation.h"
#include "scenes/SceneLayerContainerState.h"
#include "scenes/SceneServices.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;
using GameTools::XMLNode;

namespace SceneTools
{

namespace
{

// Depths are counted in 64 bits: an extreme "extra_height" cannot wrap.
std::int32_t ClampDepth(std::int64_t depth)
{
    // A value past either end of int32 becomes the nearest end, so a huge extra_height gives the
    // largest depth rather than a negative one.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        depth, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::int64_t ExtraHeight(XMLNode<char>& node)
{
    const char* value = node.GetAttribute("extra_height");
    // A missing attribute adds nothing, and text strtoll cannot read counts as 0; the result is
    // already clamped to int32, so the sums in LoadLayers stay well within 64 bits.
    return value == nullptr ? 0 : ClampDepth(std::strtoll(value, nullptr, 10));
}

} // namespace

SceneLayerContainer::SceneLayerContainer(XMLNode<char>& root, GameTools::DataKeeper& keeper,
                                         GUITools::GUITextTool* textTool,
                                         SceneVariableManager& variables, GUIWindow& sceneWindow)
    : m_keeper(&keeper), m_textTool(textTool), m_variables(&variables)
{
    GUIManager& gui = *GUIManager::instance;
    m_layersWindow = gui.CreateEmptyGUIWindow(&sceneWindow);
    // The top window is a child of the layers window, so it moves with the layers offset;
    // LoadLayers undoes that offset and lifts it above the layers.
    m_topWindow = gui.CreateEmptyGUIWindow(m_layersWindow);
    try
    {
        LoadLayers(root);
    }
    catch (...)
    {
        // No destructor runs for a constructor that throws.
        m_layers.clear();
        // The layers go first, then the top window before the layers window it hangs under, the
        // reverse of the order they were made in.
        ReleaseGUIWindow(m_topWindow);
        ReleaseGUIWindow(m_layersWindow);
        throw;
    }
}

// Pre-order puts every child after its parent, so popping from the end destroys each child layer
// before its parent.
SceneLayerContainer::~SceneLayerContainer()
{
    // Children before their parents.
    while (!m_layers.empty())
        m_layers.pop_back();
    ReleaseGUIWindow(m_topWindow);
    ReleaseGUIWindow(m_layersWindow);
}

void SceneLayerContainer::LoadLayers(XMLNode<char>& root)
{
    XMLNode<char>* layers = root.GetChild("layers");
    if (layers == nullptr)
        AbortScene(L"(SceneLayerContainer::LoadLayers): node '" + CStrToWide(root.GetName()) +
                   L"doesn't have child 'layers'");
    // Stays zero without an offset attribute; the top window below is shifted by its negative
    // either way.
    Vector2 offset;
    if (layers->HasAttribute("offset"))
    {
        layers->ReadVector2Attribute("offset", offset);
        m_layersWindow->SetPosition(offset);
    }

    // Pre-order walk with a list, not by recursion. base is the counter
    // value of a parent's first child.
    struct Parent
    {
        XMLNode<char>* node;
        SceneLayer* layer;
        std::string prefix;
        std::int64_t base;
        std::size_t next;
    };
    std::int64_t counter = 0;
    std::vector<Parent> parents;
    // The root entry stands for the layers node itself: no layer, an empty prefix, and base 1 so
    // that its first child gets depth 1.
    parents.push_back({layers, nullptr, std::string(), counter + 1, 0});
    while (!parents.empty())
    {
        Parent& parent = parents.back();
        const auto& children = parent.node->GetChildren();
        // All of this node's children are walked, so control returns to its parent's next child.
        if (parent.next >= children.size())
        {
            parents.pop_back();
            continue;
        }
        XMLNode<char>& child = *children[parent.next++]->node;
        // Text between elements has no name.
        if (child.GetName()[0] == '\0')
            continue;
        // Each layer adds one step plus its extra_height to a counter shared by the whole tree, so
        // a later sibling lies above every descendant of the earlier ones.
        counter += 1 + ExtraHeight(child);
        std::string path = parent.prefix + child.GetName();
        // Paths join names with '/' below the root, so two same-named siblings collide while the
        // same name under different parents does not.
        if (m_byPath.count(path) != 0)
            throw Error(L"Duplicate layer found '" + NarrowToWide(path) + L"'!");
        // With root children A and B and A holding A1: A gets 1, A1 gets 1 under A, B gets 3,
        // above A and A1; an extra_height of 5 on A would give A 6, A1 1 and B 8.
        const std::int32_t depth = ClampDepth(counter - parent.base + 1);
        m_layers.push_back(std::make_unique<SceneLayer>(child, path, *m_keeper, *m_layersWindow,
                                                        parent.layer, depth));
        SceneLayer* layer = m_layers.back().get();
        m_byPath.emplace(path, layer);
        // parent is invalid once the list grows.
        parents.push_back({&child, layer, std::move(path) + "/", counter + 1, 0});
    }

    // Two above the final counter, which is the highest depth any root-level layer can have.
    m_topWindow->SetLayer(ClampDepth(counter + 2));
    // Cancels the layers offset, since the top window is a child of the layers window.
    m_topWindow->SetPosition({-offset.x, -offset.y});
    // Every layer exists by now, so the blocks can be sized to the final count.
    BindFrameSlots();
}

void SceneLayerContainer::BindFrameSlots()
{
    // New blocks first: each layer still reads its time from the old one.
    std::vector<float> times(m_layers.size());
    // One bit per layer, rounded up to whole words: 65 layers need two words, and layer 64 is bit
    // 0 of word 1.
    std::vector<std::uint64_t> animated((m_layers.size() + 63) / 64);
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->BindFrameSlots(times[i], animated[i / 64], std::uint64_t{1} << (i % 64));
    // Moved, the buffers keep their places.
    m_layerTimes = std::move(times);
    m_animated = std::move(animated);
}

bool SceneLayerContainer::CreateLayers()
{
    // On the first call every sprite is made before any animation, so each control exists when
    // animations and external selections refer to it; a parent's control comes first because
    // parents precede their children.
    if (!m_creationPass)
    {
        for (; m_creationIndex < m_layers.size(); ++m_creationIndex)
            m_layers[m_creationIndex]->CreateSprite();
        m_creationPass = true;
        // The index restarts for the second pass, and the flag keeps a later call from making the
        // sprites again.
        m_creationIndex = 0;
    }
    for (; m_creationIndex < m_layers.size(); ++m_creationIndex)
    {
        SceneLayer& layer = *m_layers[m_creationIndex];
        layer.CreateAnimation({this, m_textTool, m_keeper, m_variables, &layer});
        layer.BindExternalSelection(*this);
        // Slider layers are indexed by path; their control is cast to GUISlider on the strength of
        // the sprite type alone.
        if (layer.GetSprite()->GetType() == GameTools::Sprite2D::SPRITE_SLIDER)
            m_sliders.emplace(layer.GetPath(), static_cast<GUISlider*>(layer.GetControl()));
    }
    // Holds every layer, so the per-frame refill in Update stays within its capacity.
    m_underCursor.reserve(m_layers.size());
    // Built last, because each layer's mouse control is fixed only once the sprites and selections
    // exist.
    BuildHoverWalk();
    return true;
}

void SceneLayerContainer::BuildHoverWalk()
{
    m_hoverWalk.clear();
    m_hoverWalk.reserve(m_layers.size());
    // The walk starts at the last layer in document order, so the front of the under-cursor list,
    // which GetHoveredPath reports, is the latest hovered layer in that order.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
    {
        SceneLayer& layer = **it;
        const GUIWindow* control = layer.GetMouseControl();
        if (control == nullptr)
            continue;
        SceneLayer* selecting = layer.GetSelectingLayer();
        // A layer that has a selecting layer is listed as that layer while its control is hovered.
        m_hoverWalk.push_back({control, selecting != nullptr ? selecting : &layer});
    }
}

SceneLayer* SceneLayerContainer::GetLayer(std::string_view base, std::string_view path) const
{
    const auto found = m_byPath.find(ResolveLayerPath(base, path));
    return found == m_byPath.end() ? nullptr : found->second;
}

std::size_t SceneLayerContainer::FindLayersByName(std::string_view name,
                                                  std::vector<SceneLayer*>& out) const
{
    out.clear();
    // A linear scan, since the index is keyed by path, not by name.
    for (const auto& layer : m_layers)
        if (layer->GetName() == name)
            out.push_back(layer.get());
    return out.size();
}

SceneLayer* SceneLayerContainer::GetLayerAtPoint(const Vector2& point) const
{
    // Same order as the hover walk, so the last matching layer in document order wins.
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
    {
        SceneLayer& layer = **it;
        // A selection control passes on its bounds alone; the sprite's mask applies only to the
        // layer's own control.
        const bool ownControl = layer.GetSelectionControl() == nullptr;
        const GUIWindow* control = layer.GetMouseControl();
        if (control == nullptr || !control->IsVisible() || !control->ContainsPoint(point))
            continue;
        const GameTools::Sprite2D* sprite = layer.GetSprite();
        // Only pack sprites carry hit masks.
        if (ownControl && sprite->GetTexturePack() != nullptr && !sprite->HitTest(point))
            continue;
        return &layer;
    }
    return nullptr;
}

void SceneLayerContainer::SetCamera(Camera* camera)
{
    m_camera = camera;
    // Without a GUI manager, layers that ignore the camera get a null camera.
    Camera* guiCamera =
        GUIManager::instance != nullptr ? GUIManager::instance->GetCamera() : nullptr;
    for (const auto& layer : m_layers)
    {
        // A window without a camera draws its model with the default camera.
        if (GUIWindow* control = layer->GetControl())
            control->SetCamera(layer->IsCameraIgnored() ? guiCamera : camera);
    }
}

void SceneLayerContainer::Update()
{
    // No animation reads another layer's time, so every time may move
    // first.
    const float step = SceneFrameTime();
    // After BindFrameSlots every layer's time points into this block, so this moves each time
    // without touching the layer objects.
    for (float& time : m_layerTimes)
        time += step;
    // Runs after the times move, so each marked animation sees this frame's time.
    UpdateAnimations();
    m_underCursor.clear();
    for (const HoverEntry& entry : m_hoverWalk)
        if (entry.control->IsHovered())
            m_underCursor.push_back(entry.listed);
    m_hovered = !m_underCursor.empty();
}

void SceneLayerContainer::UpdateAnimations()
{
    // Word w covers layers w*64 through w*64+63; a layer whose animation reports no work keeps its
    // bit cleared until MarkAnimated sets it again.
    for (std::size_t word = 0; word < m_animated.size(); ++word)
    {
        std::uint64_t pending = m_animated[word];
        while (pending != 0)
        {
            const int bit = std::countr_zero(pending);
            // With bit 3 the mask is 8 and the read-back keeps bits 4 and up; with bit 63 it keeps
            // none, which ends the word.
            const std::uint64_t mask = std::uint64_t{1} << bit;
            if (!m_layers[word * 64 + static_cast<std::size_t>(bit)]->UpdateAnimation())
                m_animated[word] &= ~mask;
            // Read again: an update may have marked a later layer.
            pending = m_animated[word] & ~(mask | (mask - 1));
        }
    }
}

void SceneLayerContainer::SetPaused(bool paused)
{
    for (const auto& layer : m_layers)
        if (SceneAnimation* animation = layer->GetAnimation())
            animation->SetPaused(paused);
}

GUISlider& SceneLayerContainer::FindSlider(const std::string& path) const
{
    const auto found = m_sliders.find(path);
    if (found == m_sliders.end())
        AbortScene(L"SceneLayerContainer::GetSliderTick: Cannot find slider '" +
                   NarrowToWide(path) + L"'!");
    return *found->second;
}

std::uint32_t SceneLayerContainer::GetSliderTick(const std::string& path) const
{
    return FindSlider(path).GetTick();
}

std::uint32_t SceneLayerContainer::GetSliderTickCount(const std::string& path) const
{
    return FindSlider(path).GetTickCount();
}

const std::string& SceneLayerContainer::GetHoveredPath() const
{
    // m_empty is a member so that the empty result can be returned by reference.
    return m_underCursor.empty() ? m_empty : m_underCursor.front()->GetPath();
}

std::unique_ptr<SceneLayerContainerState> SceneLayerContainer::CreateState() const
{
    auto state = std::make_unique<SceneLayerContainerState>();
    state->layers.reserve(m_layers.size());
    // One state per layer at the same index; SaveState and LoadState rely on that pairing.
    for (const auto& layer : m_layers)
        state->layers.push_back(layer->CreateState());
    return state;
}

void SceneLayerContainer::SaveState(SceneLayerContainerState& state) const
{
    // The check guards the pairing: entry i must belong to layer i.
    if (state.layers.size() != m_layers.size())
        AbortScene(L"Error saving layer container state: Number of layers in container(" +
                   std::to_wstring(m_layers.size()) + L") and in state(" +
                   std::to_wstring(state.layers.size()) +
                   L") is different! Probably wrong state object is used to save.");
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->SaveState(*state.layers[i]);
}

void SceneLayerContainer::LoadState(const SceneLayerContainerState& state)
{
    if (state.layers.size() != m_layers.size())
        AbortScene(L"Error loading layer container state: Number of layers in container(" +
                   std::to_wstring(m_layers.size()) + L") and in state(" +
                   std::to_wstring(state.layers.size()) +
                   L") is different! Probably wrong state object is used to load.");
    // Each layer restores from the entry at its own index.
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i]->LoadState(*state.layers[i]);
}

} // namespace SceneTools
