/*
 * Fills the layer's window with splash sprites, made once in the constructor from the layer's
 * attributes and the window's size, and keeps them playing. Each splash plays its animation once
 * without looping. Update finds the splashes whose animation has stopped, moves each to a random
 * point of the window and plays it again from frame 0. The window pointer and the sprite list are
 * the only state the two methods share.
 */
#include "game/logic/effects/RainSplashes.h"

#include <cmath>
#include <string>

#include "engine/core/MessageManager.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtils.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "game/logic/effects/EffectAttributes.h"
#include "scenes/SceneLayer.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using namespace ZephraEngine;

namespace TheGame
{

RainSplashes::RainSplashes(SceneTools::SceneLayer& layer, GameTools::DataKeeper& keeper)
    : m_window(layer.GetControl())
{
    GameTools::XMLNode<char>& node = layer.GetNode();
    std::string shaderName = kDefaultShader;
    node.ReadStringAttribute("splash_shader", shaderName);
    float scale = static_cast<float>(ReadEffectNumber(node, "splash_scale", 1.0));
    // NaN, infinity, 0 and negative values all fall back to 1; the warning is written only when a
    // message manager exists.
    if (!std::isfinite(scale) || scale <= 0.0f)
    {
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Warning(L"Layer '" + NarrowToWide(layer.GetPath()) +
                                              L"' has a splash_scale that is not above 0; 1 is "
                                              L"used");
        scale = 1.0f;
    }
    const float speed = static_cast<float>(ReadEffectNumber(node, "splash_speed", 20.0));
    const double density = ReadEffectNumber(node, "splash_density", 10.0);
    const Vector2& size = m_window->GetSize();
    // Density is divided by scale so that bigger splashes come fewer: density 10 at scale 2 is
    // asked for as density 5.
    const std::uint32_t count = EffectPieceCount(size.x, size.y, density / scale, kMaxSplashes,
                                                 layer.GetPath(), L"splashes");

    Shader* shader = keeper.GetShader(shaderName);
    m_splashes.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        auto splash = std::make_unique<GameTools::Sprite2D>(
            shader, Vector2{}, Vector2{kSplashSize, kSplashSize}, Vector2{1.0f, 1.0f});
        GUIWindow& control = *splash->GetControl();
        control.SetParent(m_window);
        const Vector2& spriteScale = splash->GetScale();
        // The control's size is first divided by the sprite's current scale, then multiplied by
        // the new one: a 32-wide control at scale 1 becomes 48 wide for scale 1.5.
        control.SetSize({control.GetSize().x / spriteScale.x * scale,
                         control.GetSize().y / spriteScale.y * scale});
        splash->SetScale({scale, scale});
        // Each first splash at a place of its own, not all in the corner.
        splash->SetPosition({RandomUnit() * size.x, RandomUnit() * size.y});
        if (AnimationControl* animation = splash->GetAnimation())
        {
            // Looping is off because Update restarts only splashes whose animation is no longer
            // playing.
            animation->loop = false;
            animation->speed = speed;
            animation->playing = true;
            animation->finished = false;
        }
        m_splashes.push_back(std::move(splash));
    }
}

RainSplashes::~RainSplashes() = default;

void RainSplashes::Update(bool paused)
{
    if (paused)
        return;
    for (const auto& splash : m_splashes)
    {
        AnimationControl* animation = splash->GetAnimation();
        // A splash without an animation is never moved after its first placement.
        if (animation == nullptr || animation->playing)
            continue;
        // The size is read for each restart, so a resized window is filled from then on.
        const Vector2& size = m_window->GetSize();
        const float x = RandomUnit() * size.x;
        const float y = RandomUnit() * size.y;
        splash->SetPosition({x, y});
        animation->time = 0.0f;
        animation->currentFrame = 0;
        animation->playing = true;
        animation->finished = false;
    }
}

} // namespace TheGame
