#pragma once

// The saved state of a game played instead of a hidden-object search. The
// base holds nothing; the derived state writes and reads its own file
// ("ho_alternative_state_<scene>.hst" in the gameplay's folder).

#include <string>

namespace VovizUrozez
{

class HoAlternativeMinigameState
{
public:
    HoAlternativeMinigameState() = default;
    virtual ~HoAlternativeMinigameState() = default;

    HoAlternativeMinigameState(const HoAlternativeMinigameState&) = delete;
    HoAlternativeMinigameState& operator=(const HoAlternativeMinigameState&) = delete;

    // Derived states: false, with one error line naming the file, when it
    // cannot be written (the previous file is kept) or is missing or
    // damaged (the state is left as it was). The base does nothing.
    virtual bool Save(const std::wstring& path);
    virtual bool Load(const std::wstring& path);
};

} // namespace VovizUrozez
