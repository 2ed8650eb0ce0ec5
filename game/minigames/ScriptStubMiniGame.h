#pragma once

// A minigame without a puzzle: the scene scripts solve it by setting the
// game variable its entry names in "complete_mini_game_variable". Its saved
// state is the base's flags.

#include <string>

#include "quests/MiniGameBase.h"

namespace TheGame::ScriptStubMiniGame
{

class Gameplay : public VovizUrozez::MiniGameBase
{
public:
    static constexpr const char* kVariableAttribute = "complete_mini_game_variable";

    // An entry without the attribute ends the program.
    explicit Gameplay(const VovizUrozez::MiniGameContext& context);

    // Completes once the variable is not empty.
    void Update(bool inputBlocked) override;
    // The base's completion, then inactive and the variable set to "1".
    void Complete(bool skipped) override;

private:
    std::string* m_completeVariable = nullptr;
};

} // namespace TheGame::ScriptStubMiniGame
