/*
 * Keeps sprites in step with the GUI each frame: Update ticks the animation of pack sprites and
 * lets a control hover only over opaque mask pixels, while Render advances pack, movement and
 * video frames and copies each sprite's blending and filtering switches into its model's shader.
 */
#include "tools/SpriteManager.h"

#include <vector>

#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "engine/resources/Model.h"
#include "engine/resources/Shader.h"
#include "tools/Sprite2D.h"
#include "tools/VideoPlayer.h"

namespace GameTools
{

SpriteManager::SpriteManager() = default;

SpriteManager::~SpriteManager()
{
    // Each sprite takes itself out of the list while it is deleted.
    std::vector<Sprite2D*>& sprites = m_sprites.GetList();
    // Deleting from the back means a self-removal moves no other sprite; the pop runs only when
    // the sprite stayed listed, so no pointer is deleted twice.
    while (!sprites.empty())
    {
        Sprite2D* sprite = sprites.back();
        delete sprite;
        if (!sprites.empty() && sprites.back() == sprite)
            sprites.pop_back();
    }
}

void SpriteManager::Update()
{
    for (Sprite2D* sprite : m_sprites.GetList())
    {
        if (sprite == nullptr || sprite->GetTexturePack() == nullptr)
            continue;
        if (ZephraEngine::AnimationControl* animation = sprite->GetAnimation())
            animation->Update();
        ZephraEngine::GUIWindow* control = sprite->GetControl();
        // Hover needs the cursor inside the control and also on an opaque pixel of the current
        // pack frame.
        control->SetHover(control->IsInside() && sprite->HitTest(control->GetCursor()));
    }
}

void SpriteManager::Render()
{
    for (Sprite2D* sprite : m_sprites.GetList())
    {
        if (sprite == nullptr)
            continue;
        if (sprite->GetTexturePack() != nullptr)
            sprite->UpdatePackFrame();
        else if (sprite->HasMovement())
            sprite->UpdateMovementFrame();
        if (VideoPlayer* player = sprite->GetVideoPlayer())
            player->Update();
        ZephraEngine::Model* model = sprite->GetControl()->GetModel();
        if (model == nullptr || model->GetShader() == nullptr)
            continue;
        ZephraEngine::Shader& shader = *model->GetShader();
        // Only the on/off switch comes from the sprite; the shader's own factors are handed back
        // to it unchanged.
        shader.SetBlending(!sprite->IsBlendingDisabled(), shader.GetSourceBlend(),
                           shader.GetDestinationBlend());
        shader.SetFiltered(!sprite->IsFilteringDisabled());
    }
}

} // namespace GameTools
