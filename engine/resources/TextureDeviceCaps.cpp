#include "engine/resources/TextureDeviceCaps.h"

namespace ZephraEngine
{

namespace
{

TextureDeviceCaps g_caps;

} // namespace

TextureDeviceCaps CurrentTextureDeviceCaps()
{
    return g_caps;
}

void SetCurrentTextureDeviceCaps(const TextureDeviceCaps& caps)
{
    g_caps = caps;
}

} // namespace ZephraEngine
