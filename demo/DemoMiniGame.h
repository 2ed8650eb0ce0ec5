#pragma once

// The demo's stand-in for a puzzle: its layer shows while it runs, and a
// click on that layer solves it.

#include "quests/MiniGameBase.h"

namespace QuillmoraDemo
{

class DemoMiniGame : public VovizUrozez::MiniGameBase
{
public:
    explicit DemoMiniGame(const VovizUrozez::MiniGameContext& context);

    void Update(bool inputBlocked) override;
};

} // namespace QuillmoraDemo
