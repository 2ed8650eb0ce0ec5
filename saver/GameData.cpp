/*
 * Creates the saver's root GUI window and a child window under it at the finishing load step, and
 * gives the child a layer computed from its depth. The destructor hands both windows back to the
 * GUI manager, child first.
 */
#include "saver/GameData.h"

#include <cmath>

#include "engine/core/Vector2.h"
#include "engine/gui/GUIManager.h"
#include "engine/gui/GUIWindow.h"

using namespace ZephraEngine;

namespace ScenePlayer
{
namespace
{

// The child's depth lands about here: the scene below the console.
constexpr float kChildDepth = -250.1f;
constexpr float kDepthPerLayer = 0.01f;

// Deletes only a window that the manager still listed and has just removed. The pointer is nulled
// either way, so a repeated call does nothing.
void RemoveWindow(GUIWindow*& window)
{
    if (window != nullptr && GUIManager::instance != nullptr &&
        GUIManager::instance->GetWindows().Remove(window))
        delete window;
    window = nullptr;
}

} // namespace

GameData::~GameData()
{
    RemoveWindow(m_child);
    RemoveWindow(m_root);
}

bool GameData::FinishLoading(std::uint32_t step)
{
    if (GetStep() != 101 && step != kAllSteps)
        return false;
    GUIManager& gui = *GUIManager::instance;
    m_root = gui.CreateGUIWindow(Vector2{}, Vector2{}, nullptr, nullptr, nullptr);
    m_child = gui.CreateGUIWindow(Vector2{}, Vector2{}, nullptr, nullptr, m_root);
    const float depth = m_child->GetDepth();
    m_child->SetLayer(static_cast<std::int32_t>(std::fabs(kChildDepth - depth) / kDepthPerLayer));
    return true;
}

} // namespace ScenePlayer
