/*
 * Resolves scene attribute text and converts it into typed fields. Every reader goes through
 * Lookup, which returns nothing for an absent attribute, so the reader's if skips the assignment
 * and the target keeps its prior value. A present value first passes through ParseSceneValue, so a
 * %name% reference is replaced by the variable's current text before any number is parsed.
 */
#include "scenes/ParseSceneValue.h"

#include <cstdlib>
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
    // A present attribute whose text comes back null is read as the empty string, which the number
    // readers then turn into 0.
    return ParseSceneValue(value != nullptr ? value : "", variables);
}

} // namespace

std::string ParseSceneValue(std::string_view value, const SceneVariableManager& variables)
{
    // The size test keeps a lone "%" as plain text, since its first and last character are the
    // same one; for "%speed%" the name passed is substr(1, 5), "speed".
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
        target = ZephraEngine::StrToUInt32(*value);
}

void ReadSceneBool(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   bool& target)
{
    // Any nonzero integer, such as "2" or "-1", gives true; text with no leading digits parses as
    // 0 and gives false.
    if (const auto value = Lookup(node, name, variables))
        target = ZephraEngine::StrToInt32(*value) != 0;
}

void ReadSceneString(SceneNode& node, const char* name, const SceneVariableManager& variables,
                     std::string& target)
{
    if (const auto value = Lookup(node, name, variables))
        target = *value;
}

} // namespace SceneTools
