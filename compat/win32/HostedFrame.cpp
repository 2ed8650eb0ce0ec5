/*
 * Holds every foreign host above a window for the frame's lifetime, taking them nearest first, and
 * gives each back in reverse order when the frame is destroyed.
 */
#include "compat/win32/HostedFrameLocal.h"
#include "compat/win32/WindowRecordLocal.h"

namespace compat
{

HostedFrame::HostedFrame(HWND window)
{
    if (!HostedRect(window, m_rect))
    {
        return;
    }
    for (HWND part = window->parent; part != nullptr; part = part->parent)
    {
        if (part->hold == nullptr)
        {
            continue;
        }
        // A refused hold gives back those already taken, so m_held stays false and nothing is
        // held.
        if (!part->hold(part->holdContext))
        {
            Release();
            return;
        }
        m_heldHosts.push_back(part);
    }
    m_held = true;
}

HostedFrame::~HostedFrame()
{
    Release();
}

void HostedFrame::Release()
{
    // Given back in the reverse order of taking.
    for (auto host = m_heldHosts.rbegin(); host != m_heldHosts.rend(); ++host)
    {
        (*host)->release((*host)->holdContext);
    }
    m_heldHosts.clear();
}

} // namespace compat
