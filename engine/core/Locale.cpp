#include "engine/core/Locale.h"

#include <clocale>

namespace ZephraEngine
{

bool SetProcessLocale()
{
    const bool found = std::setlocale(LC_ALL, "C.UTF-8") != nullptr;
    std::setlocale(LC_NUMERIC, "C");
    return found;
}

} // namespace ZephraEngine
