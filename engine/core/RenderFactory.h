#pragma once

// Every resource the render back end makes: the one list of factories that
// the render system offers and the back end's resource half implements.

#include <cstdint>

#include "engine/core/TextureFactory.h"

namespace ZephraEngine
{

class Camera;
class IndexBuffer;
class Light;
class VertexBuffer;

class RenderFactory : public TextureFactory
{
public:
    // The caller owns each result.
    virtual Camera* CreateCamera(bool orthographic) = 0;
    virtual VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored, std::uint32_t count) = 0;
    virtual VertexBuffer* CreateVertexBuffer(bool dynamic, bool colored,
                                             const VertexBuffer& source) = 0;
    virtual VertexBuffer* CreateVertexBuffer(const VertexBuffer& source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(bool dynamic, std::uint32_t count) = 0;
    virtual IndexBuffer* CreateIndexBuffer(bool dynamic, const IndexBuffer& source) = 0;
    virtual IndexBuffer* CreateIndexBuffer(const IndexBuffer& source) = 0;
    virtual Light* CreateLight(std::int32_t id) = 0;
};

} // namespace ZephraEngine
