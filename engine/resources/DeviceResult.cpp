/*
 * Turns a failed device call's HRESULT into a logged error message.
 */
#include "engine/resources/DeviceResult.h"

#include <string>

#include "compat/d3d8/DxErr8.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{

bool CheckDeviceResult(const wchar_t* name, HRESULT result)
{
    // A non-negative result counts as success. Without a message manager a failure still returns
    // false, just without a log entry.
    if (result >= 0)
        return true;
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Write(L"Direct3D Subsystem (" + std::wstring(name) + L"): " +
                                            NarrowToWide(DXGetErrorString8(result)),
                                        MESSAGE_ERROR);
    return false;
}

} // namespace ZephraEngine
