#pragma once

// The sprite manager, published while it lives; the scenes built after it
// go first and take their sprites off its list.

#include "tools/SpriteManager.h"

namespace TestSupport
{

struct PublishedSprites
{
    PublishedSprites() { GameTools::SpriteManager::instance = &sprites; }
    ~PublishedSprites() { GameTools::SpriteManager::instance = nullptr; }

    GameTools::SpriteManager sprites;
};

} // namespace TestSupport
