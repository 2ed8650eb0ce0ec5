#pragma once

// Log lines of the resource readers. They go to the engine's log when it
// exists; tools and tests without a log lose them.

#include <string>

namespace ZephraEngine
{

// "\n" + text + "!" at the error level.
void LogResourceError(const std::wstring& text);
// "\n" + text + "!" at the warning level.
void LogResourceWarning(const std::wstring& text);
// text as it stands at the information level.
void LogResourceInfo(const std::wstring& text);

// "Incorrect '<file>' file format"
std::wstring IncorrectFormatText(const std::wstring& file);
// "Unsupported '<file>' file format"
std::wstring UnsupportedFormatText(const std::wstring& file);

} // namespace ZephraEngine
