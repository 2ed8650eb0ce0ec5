#include "engine/resources/TextureDeviceCaps.h"

namespace ZephraEngine
{

TextureDeviceCaps CurrentTextureDeviceCaps()
{
    return TextureDeviceCaps{};
}

} // namespace ZephraEngine
