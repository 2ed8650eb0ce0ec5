#pragma once

// A window without a system window: client pixels are screen pixels, and the
// desktop is whatever the test says.

#include "engine/platform/Window.h"

namespace TestSupport
{

class FakeWindow : public ZephraEngine::Window
{
public:
    FakeWindow(std::uint32_t width, std::uint32_t height, std::uint32_t desktopWidth,
               std::uint32_t desktopHeight)
        : Window(L"Fake", false, 0, 0, width, height, false, false), m_desktopWidth(desktopWidth),
          m_desktopHeight(desktopHeight)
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

    using Window::AddTypedCharacter;
    using Window::AddTypedKey;

    bool active = true;

private:
    std::uint32_t m_desktopWidth;
    std::uint32_t m_desktopHeight;
};

} // namespace TestSupport
