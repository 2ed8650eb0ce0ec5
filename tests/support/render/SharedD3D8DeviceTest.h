#pragma once

// A fixture whose tests share one Direct3D device, window and GL context per
// test suite: making a context costs far more than most pixel tests. Each test
// starts from the device as new (see D3D8TestDevice::RestoreDefaults), so the
// tests stay independent in any order. A test that needs a device of its own
// (another size, an injected adapter, a shown window) still makes one.

#include <gtest/gtest.h>

#include "tests/support/render/D3D8TestDevice.h"

namespace TestSupport
{

class SharedD3D8DeviceTest : public testing::Test
{
public:
    // The shared device is 64 x 64, X8R8G8B8, with a D24S8 depth buffer.
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    SharedD3D8DeviceTest();

    // Fails the test when the device is missing or cannot be restored.
    void SetUp() override;

    D3D8TestDevice& m_test;
    IDirect3DDevice8* m_device = nullptr;

private:
    static D3D8TestDevice* s_shared;
};

} // namespace TestSupport
