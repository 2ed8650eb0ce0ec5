// Reads the input as a shader description file, then names every frame of
// each layer it kept and builds its key.

#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "engine/resources/ShaderDescriptor.h"
#include "fuzz/FuzzFile.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    const std::string name = file.ContentName();
    try
    {
        const ShaderDescriptor description(name);
        const auto& layers = description.GetLayers();
        for (std::uint32_t layer = 0; layer < layers.size(); ++layer)
        {
            if (layers[layer].cellsAcross == 0 || layers[layer].cellsDown == 0 ||
                (layers[layer].kind == TEXTURE_LAYER_FRAMES && layers[layer].frameCount == 0))
                __builtin_trap();
            for (std::uint32_t frame : {0u, layers[layer].frameCount - 1u, 4294967295u})
                if (description.GetTextureName(layer, frame).size() != layers[layer].name.size())
                    __builtin_trap();
        }
        if (description.GetKey().size() < layers.size() * 2)
            __builtin_trap();
    }
    catch (const Error&)
    {
    }
    return 0;
}
