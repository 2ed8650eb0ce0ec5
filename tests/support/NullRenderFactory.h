/*
 * Gives a factory template that derives from whichever factory base it is given and inherits that
 * base's constructors. Every creation method it overrides returns nullptr, so a test can use a
 * factory that creates no cameras, buffers, textures or lights. Code handed such a factory must
 * accept a null result from each of these calls.
 */
#pragma once

// Factories that make nothing, for test stand-ins of either side of the render
// back end (a render system, or the back end's resource half).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/RenderFactory.h"

namespace TestSupport
{

// Base must declare each of these overloads as virtual with the same signature, or the override
// specifiers fail to compile.
template <typename Base>
class NullRenderFactory : public Base
{
public:
    using Base::Base;

    ZephraEngine::Camera* CreateCamera(bool) override { return nullptr; }
    ZephraEngine::VertexBuffer* CreateVertexBuffer(bool, bool, std::uint32_t) override
    {
        return nullptr;
    }
    ZephraEngine::VertexBuffer* CreateVertexBuffer(bool, bool,
                                                   const ZephraEngine::VertexBuffer&) override
    {
        return nullptr;
    }
    ZephraEngine::VertexBuffer* CreateVertexBuffer(const ZephraEngine::VertexBuffer&) override
    {
        return nullptr;
    }
    ZephraEngine::IndexBuffer* CreateIndexBuffer(bool, std::uint32_t) override { return nullptr; }
    ZephraEngine::IndexBuffer* CreateIndexBuffer(bool, const ZephraEngine::IndexBuffer&) override
    {
        return nullptr;
    }
    ZephraEngine::IndexBuffer* CreateIndexBuffer(const ZephraEngine::IndexBuffer&) override
    {
        return nullptr;
    }
    ZephraEngine::Texture2D* CreateTexture(const std::string&, bool, bool, bool, bool) override
    {
        return nullptr;
    }
    // The two images arrive by rvalue reference but are never moved from, so the caller's
    // unique_ptrs keep ownership of them.
    ZephraEngine::Texture2D* CreateTexture(const std::string&,
                                           std::unique_ptr<ZephraEngine::Image>&&,
                                           std::unique_ptr<ZephraEngine::Image>&&, bool, bool,
                                           bool) override
    {
        return nullptr;
    }
    ZephraEngine::Light* CreateLight(std::int32_t) override { return nullptr; }
};

} // namespace TestSupport
