#pragma once

// Sub-animation attribute values. A value that begins and ends with "%" (at
// least two characters) names a scene variable and reads as its value, "" when
// it is missing; any other value reads as written. The whole value is the
// name, so "%a% %b%" names the variable "a% %b".
//
// Each reader leaves its target unchanged when the attribute is absent and
// converts as C does with a 32-bit long, in the "C" numeric locale the process
// runs in.

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/XMLNode.h"

namespace ZephraEngine
{
struct Color;
struct IntPoint;
struct Vector2;
} // namespace ZephraEngine

namespace SceneTools
{

class SceneVariableManager;

// Looked up at call time, so a later change of the variable is seen.
std::string ParseSceneValue(std::string_view value, const SceneVariableManager& variables);

using SceneNode = GameTools::XMLNode<char>;

// atof.
void ReadSceneFloat(SceneNode& node, const char* name, const SceneVariableManager& variables,
                    float& target);
// (0, 0), then up to two numbers.
void ReadSceneVec2(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   ZephraEngine::Vector2& target);
// All zero, then up to four numbers.
void ReadSceneColor(SceneNode& node, const char* name, const SceneVariableManager& variables,
                    ZephraEngine::Color& target);
// A frame range: (0, 0), then up to two integers.
void ReadSceneIntPair(SceneNode& node, const char* name, const SceneVariableManager& variables,
                      ZephraEngine::IntPoint& target);
// strtoul in base 10: a magnitude past 4294967295 saturates there, and a
// minus sign negates modulo 2^32 ("-1" is 4294967295).
void ReadSceneUInt(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   std::uint32_t& target);
// atoi (strtol clamped to 32 bits) is not 0; "true" reads false.
void ReadSceneBool(SceneNode& node, const char* name, const SceneVariableManager& variables,
                   bool& target);
void ReadSceneString(SceneNode& node, const char* name, const SceneVariableManager& variables,
                     std::string& target);

} // namespace SceneTools
