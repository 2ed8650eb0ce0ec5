#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector2.h"
#include "quests/QuestContentNames.h"

namespace ZephraEngine
{
class GUIWindow;
}

namespace GameTools
{
class DataKeeper;
class Sprite2D;
} // namespace GameTools

namespace VovizUrozez
{

// A small cross at every missed click, fading out over one second.
class WrongClickCrosses
{
public:
    static constexpr const char* kShaderName = Content::kWrongClickCross;

    // Nothing is owned but the crosses.
    WrongClickCrosses(ZephraEngine::GUIWindow& parent, GameTools::DataKeeper& keeper);
    ~WrongClickCrosses();

    WrongClickCrosses(const WrongClickCrosses&) = delete;
    WrongClickCrosses& operator=(const WrongClickCrosses&) = delete;

    // A cross centred near the point (parent's coordinates).
    void Add(const ZephraEngine::Vector2& point);
    // One frame of fading by the timer manager's frame time.
    void Update();

    const std::vector<std::unique_ptr<GameTools::Sprite2D>>& GetCrosses() const
    {
        return m_crosses;
    }

private:
    ZephraEngine::GUIWindow* m_parent;
    GameTools::DataKeeper* m_keeper;
    std::vector<std::unique_ptr<GameTools::Sprite2D>> m_crosses;
};

} // namespace VovizUrozez
