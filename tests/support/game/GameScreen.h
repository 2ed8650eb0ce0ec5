#pragma once

// The game's frame drawn again and read back before it is presented: rows
// from the top, 4 bytes per pixel in the order blue, green, red, alpha.

#include <vector>

#include "compat/d3d8/D3D8Control.h"
#include "engine/gui/GUIManager.h"
#include "engine/platform/RenderSystem_D3D8.h"
#include "engine/resources/ModelManager.h"

namespace TestSupport
{

// False when no back buffer could be read.
inline bool ReadGameScreen(std::vector<BYTE>& pixels, UINT& width, UINT& height)
{
    ZephraEngine::GUIManager::instance->Render();
    ZephraEngine::ModelManager::instance->BuildRenderLists();
    ZephraEngine::ModelManager::instance->Render();
    auto* render =
        static_cast<ZephraEngine::RenderSystem_D3D8*>(ZephraEngine::RenderSystem::instance);
    return compat::ReadD3D8BackBuffer(render->GetDevice(), pixels, width, height) == S_OK;
}

} // namespace TestSupport
