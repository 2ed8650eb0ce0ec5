#pragma once

namespace ZephraEngine
{

// Puts the process into the "C.UTF-8" locale with "C" numeric formatting, so
// wide character classification knows Unicode and the decimal point is ".".
// Returns false when the locale is missing (the process stays in "C").
bool SetProcessLocale();

} // namespace ZephraEngine
