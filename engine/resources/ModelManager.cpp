/*
 * Keeps the pool of models and turns it into two sorted draw lists each frame. Each created or
 * copied model is handed to the pool. DeleteModel is the matching way out: it drops the model from
 * both lists and the pool before deleting it. BuildRenderLists updates every pooled model, totals
 * statistics for counted ones and splits the drawable ones by the opaque flag. Render then draws
 * whatever the last build produced.
 */
#include "engine/resources/ModelManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/RenderSystem.h"

namespace ZephraEngine
{

namespace
{

// Statistics count only models with this flag; others stop after their
// animation step and are never listed.
constexpr std::uint32_t kCounted = Model::kVisible;

bool DeviceReady()
{
    // Both passes need the render system to exist and be ready; otherwise they do nothing.
    return RenderSystem::instance != nullptr && RenderSystem::instance->IsReady();
}

// A strict weak order for any float: NaN depths go last, equal depths fall
// back to the creation serial. Tolerant equality would not be transitive.
template <bool kAscending>
bool DrawsBefore(const Model* a, const Model* b)
{
    // Example with kAscending: depths 2 (serial 5), 2 (serial 9) and NaN sort as serial 9, then
    // serial 5, then the NaN model.
    const bool aNaN = std::isnan(a->depth);
    const bool bNaN = std::isnan(b->depth);
    if (aNaN != bNaN)
        return bNaN;
    if (!aNaN && a->depth != b->depth)
        return kAscending ? a->depth < b->depth : a->depth > b->depth;
    // Ties: descending serials among transparent models, ascending among
    // opaque ones.
    return kAscending ? a->GetSerial() > b->GetSerial() : a->GetSerial() < b->GetSerial();
}

} // namespace

Model* ModelManager::CreateModel(std::uint32_t flags, std::uint32_t vertexCount,
                                 std::uint32_t indexCount, const ShaderDescriptor* description,
                                 Camera* camera, bool lazyTextures, bool unpooledShader)
{
    // The unique_ptr holds the model until the pool has accepted it, so an Add that throws does
    // not leak it.
    auto model = std::make_unique<Model>(vertexCount, description, flags, indexCount, camera,
                                         lazyTextures, unpooledShader);
    m_pool.Add(model.get());
    return model.release();
}

Model* ModelManager::CopyModel(Camera* camera, std::uint32_t extraFlags, const Model& source)
{
    auto model = std::make_unique<Model>(source, camera, extraFlags);
    m_pool.Add(model.get());
    return model.release();
}

std::unique_ptr<Model> ModelManager::CreateBox(const Vector3& minimum, const Vector3& maximum,
                                               std::uint32_t extraFlags)
{
    return std::make_unique<Model>(minimum, maximum, extraFlags);
}

void ModelManager::DeleteModel(Model* model)
{
    // The lists may still name it until the next build.
    std::erase(m_opaque, model);
    std::erase(m_transparent, model);
    // The model is deleted only when the pool actually held it, so an unpooled model or a second
    // call frees nothing here.
    if (m_pool.Remove(model))
        delete model;
}

void ModelManager::BuildRenderLists()
{
    // Statistics are zeroed before the readiness check, so they read zero on a frame without a
    // device, while both lists keep the previous build.
    m_statistics = {};
    if (!DeviceReady())
        return;

    const std::vector<Model*>& pool = m_pool.GetList();
    m_opaque.clear();
    m_transparent.clear();
    m_opaque.reserve(pool.size());
    m_transparent.reserve(pool.size());

    for (Model* model : pool)
    {
        if (model == nullptr)
            continue;
        model->Update(true);
        if ((model->GetFlags() & kCounted) == 0)
            continue;
        const std::uint32_t visible = model->GetVisiblePrimitiveCount();
        m_statistics.totalPrimitives += model->GetPrimitiveCount();
        m_statistics.visiblePrimitives += visible;
        ++m_statistics.modelCount;
        if (visible != 0)
            ++m_statistics.visibleModelCount;
        // A model with nothing visible is still drawn when it has a draw function, but it adds
        // only to the total counts.
        if (visible != 0 || model->HasDrawFunction())
            ((model->GetFlags() & Model::kOpaque) != 0 ? m_opaque : m_transparent).push_back(model);
    }

    std::sort(m_transparent.begin(), m_transparent.end(), DrawsBefore<true>);
    std::sort(m_opaque.begin(), m_opaque.end(), DrawsBefore<false>);
}

void ModelManager::Render()
{
    if (!DeviceReady())
        return;
    RenderSystem& render = *RenderSystem::instance;
    render.BeginScene();
    for (Model* model : m_opaque)
        model->Render();
    for (Model* model : m_transparent)
        model->Render();
    render.EndScene();
}

} // namespace ZephraEngine
