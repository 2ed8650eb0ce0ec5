/*
 * Shows a cross sprite at each missed click, parented to the given window. Update lowers every
 * cross's alpha by the frame time and deletes the crosses that fall below kGoneAlpha. The shader
 * comes from the data keeper under kShaderName. The class owns only the sprites.
 */
#include "quests/WrongClickCrosses.h"

#include <algorithm>

#include "engine/core/TimerManager.h"
#include "engine/gui/GUIWindow.h"
#include "engine/resources/AnimationControl.h"
#include "tools/DataKeeper.h"
#include "tools/Sprite2D.h"

using ZephraEngine::Vector2;

namespace VovizUrozez
{

namespace
{

const Vector2 kSize{32.0f, 64.0f};
// From the click to the cross's lower-left corner.
const Vector2 kOffset{16.0f, 25.0f};
constexpr float kGoneAlpha = 0.0001f;

} // namespace

WrongClickCrosses::WrongClickCrosses(ZephraEngine::GUIWindow& parent, GameTools::DataKeeper& keeper)
    : m_parent(&parent), m_keeper(&keeper)
{
}

WrongClickCrosses::~WrongClickCrosses() = default;

void WrongClickCrosses::Add(const Vector2& point)
{
    // The corner is the click minus kOffset. A click at (100, 200) puts the 32 by 64 cross's
    // corner at (84, 175).
    auto cross = std::make_unique<GameTools::Sprite2D>(m_keeper->GetShader(kShaderName),
                                                       point - kOffset, kSize, Vector2{1.0f, 1.0f});
    cross->SetScale({1.0f, 1.0f});
    // A new quad's vertices are transparent black: show the texture as it is.
    cross->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // Playback is switched off, so the cross stays on the texture's first frame.
    if (ZephraEngine::AnimationControl* animation = cross->GetAnimation(); animation != nullptr)
        animation->playing = false;
    cross->GetControl()->SetParent(m_parent);
    m_crosses.push_back(std::move(cross));
}

void WrongClickCrosses::Update()
{
    const float step = ZephraEngine::TimerManager::instance->GetFrameTime();
    for (auto& cross : m_crosses)
    {
        // A faded cross is reset in place, and all the nulls are erased after the loop, so the
        // vector never changes size while it is being walked. From alpha 1 a cross lasts about one
        // second of frame time.
        if (cross->AddAlpha(-step) < kGoneAlpha)
            cross.reset();
    }
    std::erase(m_crosses, nullptr);
}

} // namespace VovizUrozez
