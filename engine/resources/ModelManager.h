#pragma once

// The pool of models drawn each frame. Every frame each pooled model is
// updated and culled, the visible ones are sorted into an opaque list (far
// first) and a transparent list (near first under the usual camera), and
// both lists are drawn in that order.

#include <cstdint>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/ObjectManager.h"
#include "engine/core/Vector3.h"
#include "engine/resources/Model.h"

namespace ZephraEngine
{

class Camera;
class ShaderDescriptor;

class ModelManager : public GlobalPointerHolder<ModelManager>
{
public:
    struct Statistics
    {
        std::uint32_t totalPrimitives = 0;
        std::uint32_t visiblePrimitives = 0;
        std::uint32_t modelCount = 0;
        std::uint32_t visibleModelCount = 0;
    };

    ModelManager() = default;
    virtual ~ModelManager() = default;

    ModelManager(const ModelManager&) = delete;
    ModelManager& operator=(const ModelManager&) = delete;

    // An empty-mesh model in the pool; its owner fills the buffers.
    Model* CreateModel(std::uint32_t flags, std::uint32_t vertexCount, std::uint32_t indexCount,
                       const ShaderDescriptor* description, Camera* camera, bool lazyTextures,
                       bool unpooledShader);
    // A pooled copy of source.
    Model* CopyModel(Camera* camera, std::uint32_t extraFlags, const Model& source);
    // Unpooled: a template, never drawn by the manager.
    static std::unique_ptr<Model> CreateBox(const Vector3& minimum, const Vector3& maximum,
                                            std::uint32_t extraFlags);
    // Takes model out of the pool (the last model moves into its place) and
    // deletes it; a model the pool does not hold is left alone.
    void DeleteModel(Model* model);

    // Once per frame, before Render.
    void BuildRenderLists();
    void Render();

    ObjectManager<Model>& GetPool() { return m_pool; }
    const std::vector<Model*>& GetOpaqueList() const { return m_opaque; }
    const std::vector<Model*>& GetTransparentList() const { return m_transparent; }
    const Statistics& GetStatistics() const { return m_statistics; }

private:
    ObjectManager<Model> m_pool;
    std::vector<Model*> m_opaque;
    std::vector<Model*> m_transparent;
    Statistics m_statistics;
};

} // namespace ZephraEngine
