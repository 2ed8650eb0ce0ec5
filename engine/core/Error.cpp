/*
 * Builds the text of a FileError's cause from its errno through the standard generic error
 * category, and joins that text to the message for the log.
 */
#include "engine/core/Error.h"

#include <system_error>

#include "engine/core/StringUtils.h"

namespace ZephraEngine
{

std::wstring FileError::GetCauseText() const
{
    if (m_systemError == 0)
        return std::wstring();
    return NarrowToWide(std::generic_category().message(m_systemError));
}

std::wstring FileError::GetTextWithCause() const
{
    const std::wstring cause = GetCauseText();
    return cause.empty() ? GetMessageText() : GetMessageText() + L": " + cause;
}

} // namespace ZephraEngine
