// Label texts and sub-animation values with scene variables: the input is a
// text, then NUL-separated name and value pairs. The text is expanded with
// those variables and read by every attribute reader. A case that does not
// end fails on the fuzzer's time limit; the checks catch growth that would
// mean an inserted value was expanded again.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/IntPoint.h"
#include "engine/core/Vector2.h"
#include "scenes/ExpandTextVariables.h"
#include "scenes/ParseSceneValue.h"
#include "scenes/SceneVariableManager.h"
#include "tools/XMLNode.h"

using namespace SceneTools;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        parts.push_back(input.substr(start, end - start));
        if (end == input.size())
            break;
        start = end + 1;
    }
    const std::string text(parts[0]);
    SceneVariableManager variables;
    for (std::size_t i = 1; i < parts.size(); i += 2)
        variables.SetVar(parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string_view());
    std::size_t longest = 1;
    for (const auto& [name, value] : variables.GetVariables())
        longest = std::max(longest, value.size());

    // Each byte a character of its own, so every code unit below 256 occurs;
    // a value never widens to more characters than it has bytes.
    std::wstring wide;
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    const std::wstring expanded = ExpandTextVariables(wide, variables);
    if (expanded.size() > wide.size() * longest)
        __builtin_trap();

    auto node = std::make_unique<SceneNode>("fade", nullptr);
    node->SetAttribute("v", text.c_str(), true);
    float f = 0.0f;
    ZephraEngine::Vector2 vector;
    ZephraEngine::Color color;
    ZephraEngine::IntPoint range;
    std::uint32_t u = 0;
    bool b = false;
    std::string s;
    ReadSceneFloat(*node, "v", variables, f);
    ReadSceneVec2(*node, "v", variables, vector);
    ReadSceneColor(*node, "v", variables, color);
    ReadSceneIntPair(*node, "v", variables, range);
    ReadSceneUInt(*node, "v", variables, u);
    ReadSceneBool(*node, "v", variables, b);
    ReadSceneString(*node, "v", variables, s);
    if (s != ParseSceneValue(text, variables))
        __builtin_trap();
    return 0;
}
