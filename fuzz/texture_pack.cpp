// Reads the input as a texture pack over a shader manager that makes no
// textures, then asks for every layer and a missing one. A shader the pack
// fails to release shows as a leak.

#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "engine/resources/ShaderManager.h"
#include "fuzz/FuzzFile.h"
#include "tests/support/StubRenderSystem.h"
#include "tools/TexturePack.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    static TestSupport::StubRenderSystem render;
    static ShaderManager shaders(render);
    ShaderManager::instance = &shaders;
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        GameTools::TexturePack pack(file.ContentName(), true);
        if (pack.GetLayers().empty())
            __builtin_trap();
        for (const auto& [name, layer] : pack.GetLayers())
        {
            if (pack.GetFrameCount(name) != layer->frames.size())
                __builtin_trap();
            for (const auto& frame : layer->frames)
                if (frame == nullptr)
                    __builtin_trap();
        }
        pack.GetLayer("\x01missing");
    }
    catch (const Error&)
    {
    }
    return 0;
}
