#pragma once

// A window without a system window of its own: client pixels are screen
// pixels, the desktop is whatever the test says, and the handle (for a device)
// is whatever window the test hands it.

#include "engine/platform/Window.h"

namespace TestSupport
{

class FakeWindow : public ZephraEngine::Window
{
public:
    FakeWindow(std::uint32_t width, std::uint32_t height, std::uint32_t desktopWidth,
               std::uint32_t desktopHeight, HWND handle = nullptr)
        : Window(L"Fake", false, 0, 0, width, height, false, false), m_desktopWidth(desktopWidth),
          m_desktopHeight(desktopHeight), m_handle(handle)
    {
        instance = this;
    }
    ~FakeWindow() override { instance = nullptr; }

    void SetCursor(std::int32_t) override {}
    void GetDesktopResolution(std::uint32_t& width, std::uint32_t& height) const override
    {
        width = m_desktopWidth;
        height = m_desktopHeight;
    }
    bool IsActive() const override { return active; }
    HWND GetHandle() const override { return m_handle; }

    using Window::AddTypedCharacter;
    using Window::AddTypedKey;

    bool active = true;

private:
    std::uint32_t m_desktopWidth;
    std::uint32_t m_desktopHeight;
    HWND m_handle;
};

} // namespace TestSupport
