#include "engine/resources/GUIFontFile.h"

namespace ZephraEngine
{

GUIFontFile ParseGUIFontFile(const std::uint8_t*, std::size_t, const std::wstring&,
                             const std::wstring&, std::uint32_t)
{
    return {};
}

} // namespace ZephraEngine
