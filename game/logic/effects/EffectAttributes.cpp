/*
 * Reads numeric layer attributes with a fallback, and turns a layer's area and density into a
 * capped piece count.
 */
#include "game/logic/effects/EffectAttributes.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"

using namespace ZephraEngine;

namespace TheGame
{

double ReadEffectNumber(GameTools::XMLNode<char>& node, const char* name, double fallback)
{
    const char* text = node.GetAttribute(name);
    // A present attribute is always parsed, so an empty or non-numeric value gives 0 rather than
    // the fallback.
    return text != nullptr ? std::strtod(text, nullptr) : fallback;
}

std::uint32_t EffectPieceCount(double width, double height, double density, std::uint32_t cap,
                               const std::string& layerPath, const wchar_t* pieces)
{
    // Area is counted in units of 10000 square pixels. For example, 200 x 100 at density 10 gives
    // 20000 / 10000 x 10 = 20 pieces.
    const double count = std::trunc(width * height / 10000.0 * density);
    // NaN, for example from an infinite size times a zero density, also ends here.
    if (!std::isfinite(count) || count <= 0.0)
        return 0;
    if (count > cap)
    {
        // With no message manager the warning is skipped, but the cap still applies.
        if (MessageManager::instance != nullptr)
            MessageManager::instance->Warning(
                L"Layer '" + NarrowToWide(layerPath) + L"' asks for more than " +
                std::to_wstring(cap) + L" " + pieces + L"; " + std::to_wstring(cap) + L" are made");
        return cap;
    }
    return static_cast<std::uint32_t>(count);
}

} // namespace TheGame
