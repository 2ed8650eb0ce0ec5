#include "scenes/ParseSceneValue.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/IntPoint.h"
#include "engine/core/StringUtils.h"
#include "engine/core/Vector2.h"
#include "scenes/SceneVariableManager.h"

namespace SceneTools
{
namespace
{

// The attribute's value after a "%name%" reference; nothing when the
// attribute is absent.
std::optional<std::string> Lookup(SceneNode& node, const char* name,
                                  const SceneVariableManager& variables)
{
    if (!node.HasAttribute(name))
        return std::nullopt;
    const char* value = node.GetAttribute(name);
    return ParseSceneValue(value != nullptr ? value : "", variables);
}

bool IsSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// strtoul with a 32-bit unsigned long: Linux's 64-bit one would wrap a value
// past 4294967295 instead of saturating, and negate "-1" to 2^64 - 1.
std::uint32_t StrToUInt32(const std::string& text)
{
    const char* p = text.c_str();
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return 0;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 10);
    constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
    if (errno == ERANGE || magnitude > kMax)
        return kMax;
    const auto value = static_cast<std::uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

// atoi with a 32-bit int: strtol, clamped.
std::int32_t StrToInt32(const std::string& text)
{
    const long value = std::strtol(text.c_str(), nullptr, 10);
    constexpr long kLow = std::numeric_limits<std::int32_t>::min();
    constexpr long kHigh = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value < kLow ? kLow : value > kHigh ? kHigh : value);
}

} // namespace

std::string ParseSceneValue(std::string_view value, const SceneVariableManager& variables)
{
    if (value.size() >= 2 && value.front() == '%' && value.back() == '%')
        return variables.GetVar(value.substr(1, value.size() - 2));
    return std::string(value);
}

void ReadSceneFloat(SceneNode& node, const char* name, const SceneVariableManager& variables,
                    float& target)
{
    if (const auto value = Lookup(node, name, variables))
        target = static_cast<float>(std::atof(value->c_str()));
}

void ReadSceneVec2(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   ZephraEngine::Vector2& target)
{
    if (const auto value = Lookup(node, name, variables))
        target = ZephraEngine::ParseVec2(*value);
}

void ReadSceneColor(SceneNode& node, const char* name, const SceneVariableManager& variables,
                    ZephraEngine::Color& target)
{
    if (const auto value = Lookup(node, name, variables))
        ZephraEngine::ParseColor(target, *value);
}

void ReadSceneIntPair(SceneNode& node, const char* name, const SceneVariableManager& variables,
                      ZephraEngine::IntPoint& target)
{
    if (const auto value = Lookup(node, name, variables))
        ZephraEngine::ParseIntPoint(target, *value);
}

void ReadSceneUInt(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   std::uint32_t& target)
{
    if (const auto value = Lookup(node, name, variables))
        target = StrToUInt32(*value);
}

void ReadSceneBool(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   bool& target)
{
    if (const auto value = Lookup(node, name, variables))
        target = StrToInt32(*value) != 0;
}

void ReadSceneString(SceneNode& node, const char* name, const SceneVariableManager& variables,
                     std::string& target)
{
    if (const auto value = Lookup(node, name, variables))
        target = *value;
}

} // namespace SceneTools
