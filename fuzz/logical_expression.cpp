// The first byte gives the operands' values bit by bit, the rest is the
// expression text. Check must say in advance whether evaluation aborts.

#include <cstdint>
#include <string>

#include "engine/core/Error.h"
#include "quests/LogicalExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::uint8_t bits = data[0];
    GameTools::LogicalExpression expression(
        std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const bool reducible = expression.Check();
    std::size_t index = 0;
    for (const auto& operand : expression.GetOperands())
    {
        const std::string name = operand.name;
        expression.SetOperand(name, (bits >> (index++ % 8)) & 1 ? "1" : "0");
    }
    bool aborted = false;
    try
    {
        expression.Evaluate();
    }
    catch (const ZephraEngine::FatalError&)
    {
        aborted = true;
    }
    if (aborted == reducible)
        __builtin_trap();
    return 0;
}
