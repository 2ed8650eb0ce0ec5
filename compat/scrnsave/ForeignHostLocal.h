#pragma once

// A window of another program that a preview draws in (the system's preview
// or xscreensaver's window), on X11. Our own connection watches it, so its
// destruction ends the preview, and X errors against it after it is gone
// are ignored instead of ending the process.

#include <cstdint>
#include <string>

#include "compat/win32/Win32Types.h"

namespace compat
{

class ForeignHost
{
public:
    ForeignHost() = default;
    ~ForeignHost();

    ForeignHost(const ForeignHost&) = delete;
    ForeignHost& operator=(const ForeignHost&) = delete;

    // A host window record for the X11 window id, whose children draw into
    // it; null with error set when the video is not X11 or the id names no
    // window.
    HWND Open(std::uint32_t windowId, std::string& error);
    // Destroys the host record (and so the saver window) once the X11
    // window is gone.
    void Poll();

    struct Connection;

private:
    Connection* m_connection = nullptr;
    HWND m_host = nullptr;
};

} // namespace compat
