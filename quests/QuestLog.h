#pragma once

// The log lines of the quest engine, written through the published log.
// Without a log a fatal still throws FatalError. Lines are written at their
// level as they are: the texts carry their own punctuation, which the log's
// error and warning decoration would double.

#include <string>

namespace VovizUrozez
{

[[noreturn]] void QuestAbort(const std::wstring& text);
void QuestError(const std::wstring& text);
void QuestWarning(const std::wstring& text);
void QuestInfo(const std::wstring& text);
// Narrow names from content and saved files, widened for the log.
std::wstring Wide(const std::string& text);

} // namespace VovizUrozez
