#pragma once

#include <cstdint>
#include <string>

#include "compat/pyro/Pyro.h"

namespace ZephraEngine
{
class Shader;
class Texture2D;
} // namespace ZephraEngine

namespace TheGame
{

// A kit bitmap as an engine texture of its own name, padded to powers of two
// with transparent black, and the shader that draws it.
class PyroTexture : public PyroParticles::PyroGraphics::ITexture
{
public:
    static constexpr const char* kNamePrefix = "dummy_particle_texture_name_";

    // Needs the shader manager; the bitmap's sides are 1..32768 (the device
    // refuses others).
    explicit PyroTexture(const PyroParticles::PyroGraphics::CBitmap& bitmap);
    // Releases the shader, and with it the texture.
    ~PyroTexture() override;

    PyroTexture(const PyroTexture&) = delete;
    PyroTexture& operator=(const PyroTexture&) = delete;

    // The side a texture of side pixels takes.
    static std::uint32_t PaddedSide(std::uint32_t side);

    ZephraEngine::Shader& GetShader() const { return *m_shader; }
    ZephraEngine::Texture2D* GetTexture() const { return m_texture; }
    const std::string& GetName() const { return m_name; }

private:
    ZephraEngine::Shader* m_shader = nullptr;
    ZephraEngine::Texture2D* m_texture = nullptr;
    std::string m_name;
};

} // namespace TheGame
