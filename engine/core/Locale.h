#pragma once

#include <string>

namespace ZephraEngine
{

// Puts the process into the "C.UTF-8" locale with "C" numeric formatting, so
// wide character classification knows Unicode and the decimal point is ".".
// Returns false when the locale is missing (the process stays in "C").
bool SetProcessLocale();

// Sets character classification and collation (never numeric formatting) for
// a texts file's language. Language names such as "english" or "russian" map
// to their UTF-8 locale when it is installed; anything that cannot be set
// falls back to "C.UTF-8". Returns the locale now in use; fellBack tells
// whether the wanted one was missing.
std::string SetTextLanguage(const std::string& language, bool& fellBack);

} // namespace ZephraEngine
