#pragma once

// A dialog shown in the interface scene. Its own issue builds it; the game
// logic calls only what is declared here and holds none until then.

#include <cstdint>
#include <string>

namespace VovizUrozez
{
struct DialogState;
}

namespace TheGame
{

class Dialog
{
public:
    virtual ~Dialog() = default;

    virtual void SaveState(VovizUrozez::DialogState& state) const = 0;
    virtual void Start(const std::string& name, bool modal) = 0;
    virtual void SetPhraseIndex(std::int32_t index) = 0;
    virtual void ShowPhrase() = 0;
    virtual bool IsActive() const = 0;
};

} // namespace TheGame
