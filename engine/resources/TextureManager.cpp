/*
 * Keeps one owned Texture2D per name in a sorted map, asking the TextureFactory for new ones and
 * counting references on the texture itself. GetTexture and CreateTexture share a texture already
 * registered under the name. ReleaseTexture erases it from the map when its count reaches zero,
 * and Update handles the per-frame release of deferred textures' card copies.
 */
#include "engine/resources/TextureManager.h"

#include "engine/core/Config.h"
#include "engine/core/TextureFactory.h"
#include "engine/resources/Image.h"
#include "engine/resources/Texture2D.h"

namespace ZephraEngine
{
namespace
{

bool ShowMipMaps()
{
    return Config::instance != nullptr && Config::instance->ShowMipMaps();
}

} // namespace

TextureManager::TextureManager(TextureFactory& factory) : m_factory(factory) {}

TextureManager::~TextureManager() = default;

Texture2D* TextureManager::GetTexture(const std::string& name, bool useMipLevels,
                                      bool skipSizeQuery, bool deferred)
{
    const auto found = m_textures.find(name);
    // The flags of this call are ignored for an existing texture, which keeps the flags from its
    // first creation.
    if (found != m_textures.end())
    {
        found->second->AddReference();
        return found->second.get();
    }
    Texture2D* texture =
        m_factory.CreateTexture(name, useMipLevels, skipSizeQuery, deferred, ShowMipMaps());
    // The map takes ownership of the factory's new texture along with its one reference.
    m_textures[name].reset(texture);
    return texture;
}

Texture2D* TextureManager::CreateTexture(std::unique_ptr<Image> image, const std::string& name,
                                         bool useMipLevels, bool deferred)
{
    const auto found = m_textures.find(name);
    if (found != m_textures.end())
    {
        found->second->AddReference();
        return found->second.get();
    }
    Texture2D* texture = m_factory.CreateTexture(name, std::move(image), nullptr, useMipLevels,
                                                 deferred, ShowMipMaps());
    m_textures[name].reset(texture);
    return texture;
}

void TextureManager::ReleaseTexture(Texture2D* texture)
{
    if (texture == nullptr || texture->RemoveReference() > 0)
        return;
    const auto found = m_textures.find(texture->GetName());
    // Only the registered object itself is deleted; a texture made elsewhere
    // under a registered name belongs to its maker.
    if (found != m_textures.end() && found->second.get() == texture)
        m_textures.erase(found);
}

void TextureManager::Update()
{
    for (auto& [name, texture] : m_textures)
    {
        if (!texture->IsDeferred())
            continue;
        // A counter already raised by an earlier Update and not back at zero means the card copy
        // is released. The texture itself stays registered.
        if (texture->GetIdleFrames() != 0)
            texture->Release();
        texture->SetIdleFrames(texture->GetIdleFrames() + 1);
    }
}

std::uint32_t TextureManager::GetUsedVideoMemory() const
{
    std::uint32_t total = 0;
    for (const auto& [name, texture] : m_textures)
        total += texture->GetMemorySize();
    return total;
}

std::vector<Texture2D*> TextureManager::GetTextures() const
{
    std::vector<Texture2D*> textures;
    // Returned in name order, and no reference is added for these pointers.
    for (const auto& [name, texture] : m_textures)
        textures.push_back(texture.get());
    return textures;
}

} // namespace ZephraEngine
