// Reads the input as a model file over a render system that keeps its
// buffers in memory, then poses it at a few times and checks what the
// reader promised: indices inside the vertices, skin influences on bones.

#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/IndexBuffer.h"
#include "engine/resources/Model.h"
#include "engine/resources/Skeleton.h"
#include "engine/resources/VertexBuffer.h"
#include "fuzz/FuzzFile.h"
#include "fuzz/MemoryRenderSystem.h"

using namespace ZephraEngine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UseRootFileManager();
    static TestSupport::MemoryRenderSystem render;
    RenderSystem::instance = &render;
    FuzzFile file(data, size);
    if (!file.IsOpen())
        return 0;
    try
    {
        Model model(file.ContentName(), Model::kVisible, true);
        const std::uint32_t vertices = model.GetVertexBuffer().GetCount();
        for (std::uint32_t i = 0; i < model.GetIndexBuffer().GetCount(); ++i)
            if (model.GetIndexBuffer().GetIndex(i) >= vertices)
                __builtin_trap();
        for (const SkinVertex& skin : model.GetSkinVertices())
        {
            if (skin.influenceCount > Model::kMaxInfluences)
                __builtin_trap();
            for (std::uint16_t k = 0; k < skin.influenceCount; ++k)
                if (skin.influences[k].bone >= model.GetSkeleton()->GetBoneCount())
                    __builtin_trap();
        }
        for (float time : {0.0f, 0.5f, 1e9f})
        {
            model.GetAnimation().time = time;
            model.Update(false);
        }
        model.GetLocalBox();
    }
    catch (const Error&)
    {
    }
    return 0;
}
