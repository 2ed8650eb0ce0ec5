#pragma once

#include <functional>
#include <string>

#include "engine/core/MessageManager.h"
#include "tests/support/ScopedServices.h"

// The text of the FatalError that action raises, or "(no fatal)".
std::wstring FatalText(const std::function<void()>& action);
// True when a line of the log has exactly this text and level.
bool HasLine(TestSupport::ScopedLog& log, const std::wstring& text,
             std::int32_t level = ZephraEngine::MESSAGE_INFORMATION);
// Lines of any level with exactly this text.
std::size_t CountText(TestSupport::ScopedLog& log, const std::wstring& text);
// Lines at this level or higher.
std::size_t CountLines(TestSupport::ScopedLog& log, std::int32_t level);
// The first line at this level or higher, or "".
std::wstring FirstLine(TestSupport::ScopedLog& log, std::int32_t level);
