/*
 * Splits text into runs of letters, digits, "+", "-" and ".", then converts each run, so "1.5,
 * -2;x" gives the runs "1.5", "-2" and "x". Floats, colours and 32-bit integers all use this one
 * split, and every run yields a value even when it holds no number.
 */
#include "game/shell/NumberRuns.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace TheGame
{
namespace
{

bool IsRunCharacter(char c)
{
    // The unsigned char cast keeps bytes above 127 from reaching isalnum as negative values.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

std::vector<std::string> Runs(const std::string& text)
{
    std::vector<std::string> runs;
    std::size_t i = 0;
    while (i < text.size())
    {
        if (!IsRunCharacter(text[i]))
        {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && IsRunCharacter(text[i]))
            ++i;
        runs.push_back(text.substr(start, i - start));
    }
    return runs;
}

} // namespace

std::vector<float> ReadNumberRuns(const std::string& text)
{
    std::vector<float> numbers;
    for (const std::string& run : Runs(text))
    {
        const float value = std::strtof(run.c_str(), nullptr);
        // strtof reads the run's leading number: "12px" gives 12 and "x" gives 0, while "1e99" or
        // "inf" gives infinity, which is stored as 0.
        numbers.push_back(std::isfinite(value) ? value : 0.0f);
    }
    return numbers;
}

ZephraEngine::Color ReadColourRuns(const std::string& text)
{
    const std::vector<float> numbers = ReadNumberRuns(text);
    float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Only the first four runs count, so "2 0.5" becomes red 1, green 0.5, blue 0, alpha 0.
    for (std::size_t i = 0; i < 4 && i < numbers.size(); ++i)
        parts[i] = std::clamp(numbers[i], 0.0f, 1.0f);
    return ZephraEngine::Color{parts[0], parts[1], parts[2], parts[3]};
}

std::vector<std::int32_t> ReadWholeNumberRuns(const std::string& text)
{
    std::vector<std::int32_t> numbers;
    for (const std::string& run : Runs(text))
    {
        const long long value = std::strtoll(run.c_str(), nullptr, 10);
        const long long low = std::numeric_limits<std::int32_t>::min();
        const long long high = std::numeric_limits<std::int32_t>::max();
        // strtoll reads "1.5" as 1, and "5000000000" then saturates to 2147483647.
        numbers.push_back(static_cast<std::int32_t>(value < low    ? low
                                                    : value > high ? high
                                                                   : value));
    }
    return numbers;
}

} // namespace TheGame
