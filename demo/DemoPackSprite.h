#pragma once

// The demo's texture-pack sprite: a turning star from the pack written at
// build time, with the sprite manager the game base would make. It lights up
// only while the mouse is over its opaque pixels (the frames' hit masks).

#include <memory>
#include <string>

#include "engine/core/Vector2.h"

namespace GameTools
{
class Sprite2D;
class SpriteManager;
class TexturePack;
} // namespace GameTools

namespace QuillmoraDemo
{

class DemoPackSprite
{
public:
    // Copies the pack into baseFolder's data and shows it at position (GUI
    // virtual screen, y up). Needs the GUI and shader managers.
    DemoPackSprite(const std::wstring& baseFolder, const ZephraEngine::Vector2& position);
    ~DemoPackSprite();

    DemoPackSprite(const DemoPackSprite&) = delete;
    DemoPackSprite& operator=(const DemoPackSprite&) = delete;

    // After the GUI's update and before it renders.
    void Update();

private:
    std::unique_ptr<GameTools::SpriteManager> m_sprites;
    std::unique_ptr<GameTools::TexturePack> m_pack;
    std::unique_ptr<GameTools::Sprite2D> m_star;
    bool m_lit = true;
};

} // namespace QuillmoraDemo
