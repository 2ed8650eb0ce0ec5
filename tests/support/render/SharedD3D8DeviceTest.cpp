#include "tests/support/render/SharedD3D8DeviceTest.h"

namespace TestSupport
{

D3D8TestDevice* SharedD3D8DeviceTest::s_shared = nullptr;

void SharedD3D8DeviceTest::SetUpTestSuite()
{
    if (s_shared == nullptr)
    {
        s_shared = new D3D8TestDevice();
    }
}

void SharedD3D8DeviceTest::TearDownTestSuite()
{
    delete s_shared;
    s_shared = nullptr;
}

// Also made here for a suite whose own SetUpTestSuite hides the one above.
SharedD3D8DeviceTest::SharedD3D8DeviceTest() : m_test((SetUpTestSuite(), *s_shared)) {}

void SharedD3D8DeviceTest::SetUp()
{
    ASSERT_TRUE(m_test.Ok());
    ASSERT_TRUE(m_test.RestoreDefaults());
    m_device = m_test.Device();
}

} // namespace TestSupport
