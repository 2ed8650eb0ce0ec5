#pragma once

// The list of live sprites. Once a frame, Update advances pack animations and
// sets each pack sprite's hover from its hit test; Render, just before the
// GUI draws, shows the current frames and pushes the sprites' blend and
// filter flags into their shaders. The manager draws nothing itself.

#include "engine/core/GlobalPointerHolder.h"
#include "engine/core/ObjectManager.h"

namespace GameTools
{

class Sprite2D;

class SpriteManager : public ZephraEngine::GlobalPointerHolder<SpriteManager>
{
public:
    SpriteManager();
    // Deletes every sprite still listed.
    virtual ~SpriteManager();

    SpriteManager(const SpriteManager&) = delete;
    SpriteManager& operator=(const SpriteManager&) = delete;

    void Update();
    void Render();

    // Sprites add and remove themselves; removal moves the last into the gap.
    ZephraEngine::ObjectManager<Sprite2D>& GetSprites() { return m_sprites; }

private:
    ZephraEngine::ObjectManager<Sprite2D> m_sprites;
};

} // namespace GameTools
