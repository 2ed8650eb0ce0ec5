#include "engine/resources/TextureDeviceCaps.h"

#include "engine/core/RenderSystem.h"

namespace ZephraEngine
{

namespace
{

TextureDeviceCaps g_caps;

} // namespace

TextureDeviceCaps CurrentTextureDeviceCaps()
{
    const RenderSystem* render = RenderSystem::instance;
    if (render == nullptr)
        return g_caps;
    TextureDeviceCaps caps;
    caps.present = true;
    caps.textureFormats = render->GetTextureFormats();
    // A limit the device has not reported yet does not shrink textures.
    if (render->GetMaxTextureWidth() != 0)
        caps.maxTextureWidth = render->GetMaxTextureWidth();
    if (render->GetMaxTextureHeight() != 0)
        caps.maxTextureHeight = render->GetMaxTextureHeight();
    return caps;
}

void SetCurrentTextureDeviceCaps(const TextureDeviceCaps& caps)
{
    g_caps = caps;
}

} // namespace ZephraEngine
