#pragma once

// A render system that draws nothing and makes nothing: every device call is
// a no-op, so a test overrides just the calls it records or the resources it
// needs made.

#include <cstdint>

#include "engine/core/RenderSystem.h"
#include "tests/support/NullRenderFactory.h"

namespace TestSupport
{

class StubRenderSystem : public NullRenderFactory<ZephraEngine::RenderSystem>
{
public:
    explicit StubRenderSystem(bool stencilWanted = false, bool freeWindowSize = false)
        : NullRenderFactory(stencilWanted, freeWindowSize)
    {
    }

    void TakeScreenshot(ZephraEngine::Image&) override {}
    void SetMaterial(const ZephraEngine::Color&, const ZephraEngine::Color&,
                     const ZephraEngine::Color&, const ZephraEngine::Color&, float) override
    {
    }

    void UpdateProjectionMatrix() override {}
    void UpdateViewMatrix() override {}
    void UpdateWorldMatrix() override {}
    void UpdateAmbientColor() override {}
    void UpdateAlphaBlend() override {}
    void UpdateBlend() override {}
    void UpdateTexture(std::uint32_t) override {}
    void UpdateMaxTextureAnisotropy(std::uint32_t) override {}
    void UpdateTextureFilter(std::uint32_t) override {}
    void UpdateTextureAdressU(std::uint32_t) override {}
    void UpdateTextureAdressV(std::uint32_t) override {}
    void UpdateTextureMatrix(std::uint32_t) override {}
    void UpdateCullMode() override {}
    void UpdateLighting() override {}
    void UpdateNormalizeNormals() override {}
    void UpdateZ() override {}
    void UpdateZWrite() override {}
    void UpdateStencil() override {}
};

} // namespace TestSupport
