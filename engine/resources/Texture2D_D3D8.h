#pragma once

// The Direct3D 8 side of a texture: a managed device texture holding exactly
// the levels of its texture image, filled through locks.

#include <cstdint>
#include <memory>
#include <string>

#include "compat/d3d8/D3D8.h"
#include "engine/resources/Texture2D.h"

namespace ZephraEngine
{

class Image;

class Texture2D_D3D8 : public Texture2D
{
public:
    // Both create the device texture at once unless the texture is deferred.
    Texture2D_D3D8(IDirect3DDevice8* device, const std::string& name, bool useMipLevels,
                   bool skipSizeQuery, bool deferred, bool showMipLevels);
    Texture2D_D3D8(IDirect3DDevice8* device, const std::string& name, std::unique_ptr<Image> image,
                   std::unique_ptr<Image> alpha, bool useMipLevels, bool deferred,
                   bool showMipLevels);
    ~Texture2D_D3D8() override;

    void Release() override;
    void Upload() override;

    // Loads the image, creates the device texture and uploads; nothing when
    // the texture exists already or the device is not ready.
    void CreateDeviceTexture();
    IDirect3DTexture8* GetDeviceTexture() const { return m_texture; }

private:
    IDirect3DDevice8* m_device;
    IDirect3DTexture8* m_texture = nullptr;
    std::uint32_t m_deviceLevels = 0;
};

} // namespace ZephraEngine
