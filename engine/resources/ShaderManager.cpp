/*
 * Creates shaders and records, for each pooled or keyed one, its pool slot and key entry in
 * m_places, so ReleaseShader can unlink it without searching before deleting it. A shader made
 * under a key already present reuses the texture sets of a shader already under that key. Pooled
 * shaders are advanced by Update. The texture registry and the set manager are built first and
 * torn down last, around every shader.
 */
#include "engine/resources/ShaderManager.h"

#include <set>

#include "engine/core/Error.h"
#include "engine/resources/Image.h"
#include "engine/resources/Shader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/ShaderTextures.h"
#include "engine/resources/TextureManager.h"

namespace ZephraEngine
{

ShaderManager::ShaderManager(TextureFactory& factory)
    : m_textures(std::make_unique<TextureManager>(factory)),
      m_sets(std::make_unique<ShaderTexturesManager>(*m_textures))
{
    ShaderDescriptor description;
    description.AddTexture("bad_texture", true, true);
    // Private and not wanted, so nothing is loaded for "bad_texture"; its layer-0 set stays empty
    // until the placeholder is put in below.
    m_defaultShader.reset(CreateShader(description, kPrivate, false, true));
    auto image = std::make_unique<Image>();
    image->CreatePlaceholder();
    // The set takes over the reference that CreateTexture returns.
    m_defaultShader->GetShaderLayers()[0].textures->SetTexture(
        0, m_textures->CreateTexture(std::move(image), "bad_texture", true, false));
}

ShaderManager::~ShaderManager()
{
    // The default shader goes first, while the set manager and registry it was built on still
    // exist.
    m_defaultShader.reset();
    // A shader may be both pooled and keyed: collect, then delete once.
    std::vector<Shader*> shaders = m_pool.GetList();
    m_pool.GetList().clear();
    for (const auto& entry : m_keys)
        shaders.push_back(entry.second);
    m_keys.clear();
    m_places.clear();
    std::set<Shader*> deleted;
    for (Shader* shader : shaders)
    {
        // The insert fails for a shader already deleted, so one that is both pooled and keyed is
        // deleted only once.
        if (shader != nullptr && deleted.insert(shader).second)
            delete shader;
    }
    // The set manager and registry go only after every shader is gone.
    m_sets.reset();
    m_textures.reset();
}

Shader* ShaderManager::CreateShader(const ShaderDescriptor& description, int mode, bool preload,
                                    bool withoutTextures)
{
    // Layerless shaders get no entry in m_places, so ReleaseShader only deletes them.
    if (description.GetLayers().empty())
        return new Shader(description, *m_sets, !preload, !withoutTextures);
    if (mode == kPrivate)
    {
        auto* shader = new Shader(description, *m_sets, !preload, !withoutTextures);
        shader->SetUnpooled(true);
        return shader;
    }
    const std::string key = description.GetKey();
    const auto existing = m_keys.find(key);
    // An existing key gives a shader on that shader's texture sets; otherwise new sets are made.
    // Either way the new shader joins the key, which can then hold several shaders.
    Shader* shader = existing != m_keys.end()
                         ? new Shader(description, *m_sets, *existing->second)
                         : new Shader(description, *m_sets, !preload, !withoutTextures);
    AddKey(key, shader);
    // A mode other than these three leaves the shader keyed, but neither pooled nor marked
    // unpooled.
    if (mode == kShared)
        shader->SetUnpooled(true);
    else if (mode == kSharedPooled)
        AddToPool(shader);
    return shader;
}

Shader* ShaderManager::LoadShader(bool preload, const std::string& path, int mode)
{
    std::unique_ptr<ShaderDescriptor> description;
    try
    {
        description = std::make_unique<ShaderDescriptor>(path);
    }
    catch (const Error&)
    {
        // The reader has logged the cause.
        description = std::make_unique<ShaderDescriptor>();
    }
    return CreateShader(*description, mode, preload, false);
}

Shader* ShaderManager::CopyShader(const Shader& shader)
{
    auto* copy = new Shader(shader);
    AddToPool(copy);
    if (!copy->GetLayers().empty())
        AddKey(copy->GetKey(), copy);
    return copy;
}

void ShaderManager::AddToPool(Shader* shader)
{
    // The slot is the pool's size before Add, which ReleaseShader treats as this shader's index in
    // the list.
    m_places[shader].poolSlot = m_pool.GetList().size();
    m_pool.Add(shader);
}

void ShaderManager::AddKey(const std::string& key, Shader* shader)
{
    Place& place = m_places[shader];
    // Multimap iterators stay valid while other entries come and go, so the stored one later
    // erases exactly this shader's entry.
    place.key = m_keys.emplace(key, shader);
    place.keyed = true;
}

void ShaderManager::ReleaseShader(Shader* shader)
{
    if (shader == nullptr)
        return;
    // A copy of a layerless shader is pooled too, and must not stay in the
    // pool once deleted.
    const auto found = m_places.find(shader);
    if (found != m_places.end())
    {
        // The place is copied out because the reference would die with the erased map entry.
        const Place place = found->second;
        m_places.erase(found);
        if (place.poolSlot != Place::kNotPooled)
        {
            // As the pool removes: the last shader moves into the gap.
            std::vector<Shader*>& pool = m_pool.GetList();
            Shader* last = pool.back();
            // Example: with pool [A, B, C], releasing A (slot 0) gives [C, B] and C's slot becomes
            // 0. Releasing C, the last entry, only pops it.
            pool[place.poolSlot] = last;
            pool.pop_back();
            if (last != shader)
                m_places[last].poolSlot = place.poolSlot;
        }
        if (place.keyed)
            m_keys.erase(place.key);
    }
    // A shader without a place, such as a private or layerless one, is only deleted.
    delete shader;
}

void ShaderManager::Update()
{
    for (Shader* shader : m_pool.GetList())
    {
        if (shader != nullptr)
            shader->Update();
    }
    m_textures->Update();
}

std::vector<Shader*> ShaderManager::GetShaders(const std::string& key) const
{
    std::vector<Shader*> shaders;
    // An unknown key gives an empty vector.
    const auto [first, last] = m_keys.equal_range(key);
    for (auto entry = first; entry != last; ++entry)
        shaders.push_back(entry->second);
    return shaders;
}

} // namespace ZephraEngine
