#pragma once

// Makes, copies and releases shaders; shaders asking for the same textures
// share their texture sets through a map by key, and the pooled ones are
// animated once per frame. Owns the texture registry.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/ObjectManager.h"

namespace ZephraEngine
{

class Shader;
class ShaderDescriptor;
class ShaderTexturesManager;
class TextureFactory;
class TextureManager;

class ShaderManager : public GlobalPointerHolder<ShaderManager>
{
public:
    // Sharing modes of CreateShader.
    static constexpr int kSharedPooled = 0;
    static constexpr int kShared = 1;
    static constexpr int kPrivate = 2;

    // The render system makes the textures.
    explicit ShaderManager(TextureFactory& factory);
    ~ShaderManager();

    ShaderManager(const ShaderManager&) = delete;
    ShaderManager& operator=(const ShaderManager&) = delete;

    // Mode 0 shares texture sets by key and pools the shader, 1 shares them
    // and leaves animating to the owner, 2 makes its own. A description
    // without layers gives a plain shader, neither keyed nor pooled.
    Shader* CreateShader(const ShaderDescriptor& description, int mode, bool preload,
                         bool withoutTextures);
    // A damaged or missing file is logged and gives a shader without layers.
    Shader* LoadShader(bool preload, const std::string& path, int mode);
    // Pooled, and keyed when it has layers.
    Shader* CopyShader(const Shader& shader);
    // Deletes the shader; null is ignored.
    void ReleaseShader(Shader* shader);
    // Animates the pooled shaders, then lets the registry drop idle textures.
    void Update();

    TextureManager& GetTextureManager() { return *m_textures; }
    Shader& GetDefaultShader() { return *m_defaultShader; }
    const std::vector<Shader*>& GetPool() const { return m_pool.GetList(); }
    // The shaders of a key in map order.
    std::vector<Shader*> GetShaders(const std::string& key) const;

private:
    using KeyMap = std::multimap<std::string, Shader*>;

    // Where a held shader sits, so releasing it searches neither the pool
    // nor the shaders of its key.
    struct Place
    {
        static constexpr std::size_t kNotPooled = static_cast<std::size_t>(-1);
        std::size_t poolSlot = kNotPooled;
        bool keyed = false;
        KeyMap::iterator key;
    };

    void AddToPool(Shader* shader);
    void AddKey(const std::string& key, Shader* shader);

    std::unique_ptr<TextureManager> m_textures;
    std::unique_ptr<ShaderTexturesManager> m_sets;
    KeyMap m_keys;
    ObjectManager<Shader> m_pool;
    std::unordered_map<const Shader*, Place> m_places;
    std::unique_ptr<Shader> m_defaultShader;
};

} // namespace ZephraEngine
