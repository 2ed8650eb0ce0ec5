#pragma once

// The player's input as SDL queues it, seen as the game pumps it, for a
// recorder that writes down a human's play; and keys pushed by their names.

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace TestSupport
{

struct TappedEvent
{
    enum class Kind
    {
        Motion,
        ButtonDown,
        ButtonUp,
        KeyDown,
        Text,
    };

    Kind kind = Kind::Motion;
    // Window pixels, rows from the top (mouse events).
    int x = 0;
    int y = 0;
    // 1 left, 2 middle, 3 right.
    int button = 0;
    // SDL's key name (KeyDown) or the typed UTF-8 (Text).
    std::string text;
};

class SdlEventTap
{
public:
    SdlEventTap();
    ~SdlEventTap();

    SdlEventTap(const SdlEventTap&) = delete;
    SdlEventTap& operator=(const SdlEventTap&) = delete;

    // The events seen since the last call, oldest first.
    std::vector<TappedEvent> Take();

private:
    static int Watch(void* self, SDL_Event* event);

    std::vector<TappedEvent> m_events;
};

// A key pushed by SDL's name for it ("Return", "Escape", "A"); false when
// SDL knows no such key.
bool PushNamedKey(std::uint32_t windowId, const std::string& name, bool down);

} // namespace TestSupport
