/*
 * Records mouse and keyboard input by holding an SDL event watch for the tap's lifetime. SDL calls
 * Watch with each event as it is added to its queue. Watch copies motion, button changes, first
 * key presses and typed text into a list, and Take hands that list over and empties it. A separate
 * helper pushes a key that is given by its SDL name.
 */
#include "tests/support/platform/SdlEventTap.h"

#include <SDL.h>

#include "tests/support/platform/SdlEvents.h"

namespace TestSupport
{

SdlEventTap::SdlEventTap()
{
    // The destructor passes the same function and pointer pair to SDL_DelEventWatch, which removes
    // exactly this watch.
    SDL_AddEventWatch(&SdlEventTap::Watch, this);
}

SdlEventTap::~SdlEventTap()
{
    SDL_DelEventWatch(&SdlEventTap::Watch, this);
}

std::vector<TappedEvent> SdlEventTap::Take()
{
    std::vector<TappedEvent> events;
    // The swap hands over the gathered events and leaves the member empty for the next batch.
    events.swap(m_events);
    return events;
}

int SdlEventTap::Watch(void* self, SDL_Event* watched)
{
    // self is the pointer given at registration.
    auto& tap = *static_cast<SdlEventTap*>(self);
    const SDL_Event& event = *watched;
    TappedEvent tapped;
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        tapped.kind = TappedEvent::Kind::Motion;
        tapped.x = event.motion.x;
        tapped.y = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        tapped.kind = event.type == SDL_MOUSEBUTTONDOWN ? TappedEvent::Kind::ButtonDown
                                                        : TappedEvent::Kind::ButtonUp;
        tapped.x = event.button.x;
        tapped.y = event.button.y;
        tapped.button = event.button.button;
        break;
    case SDL_KEYDOWN:
        // Held keys repeat; the player pressed once.
        if (event.key.repeat != 0)
            return 1;
        tapped.kind = TappedEvent::Kind::KeyDown;
        // The key name is taken from the keycode, not the scancode.
        tapped.text = SDL_GetKeyName(event.key.keysym.sym);
        break;
    case SDL_TEXTINPUT:
        tapped.kind = TappedEvent::Kind::Text;
        tapped.text = event.text.text;
        break;
    // Wheel, window and every other event type leave no record.
    default:
        return 1;
    }
    tap.m_events.push_back(std::move(tapped));
    return 1;
}

bool PushNamedKey(std::uint32_t windowId, const std::string& name, bool down)
{
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    // An unknown name returns false before anything is pushed.
    if (key == SDLK_UNKNOWN)
        return false;
    PushKey(windowId, SDL_GetScancodeFromKey(key), key, down);
    return true;
}

} // namespace TestSupport
