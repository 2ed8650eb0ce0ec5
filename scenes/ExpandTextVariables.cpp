#include "scenes/ExpandTextVariables.h"

#include <cstddef>
#include <cwctype>
#include <vector>

#include "engine/core/StringUtils.h"
#include "scenes/SceneVariableManager.h"

namespace SceneTools
{
namespace
{

wchar_t Lower(wchar_t c)
{
    return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
}

// The text with a flag per character: true for the characters of an
// inserted value, which no later step reads.
struct MarkedText
{
    std::wstring text;
    std::vector<bool> inserted;

    void Append(wchar_t c, bool fromValue)
    {
        text.push_back(c);
        inserted.push_back(fromValue);
    }

    // The first character at or after from that is an original "#", or npos.
    std::size_t FindMarker(std::size_t from) const
    {
        for (std::size_t i = from; i < text.size(); ++i)
            if (!inserted[i] && text[i] == L'#')
                return i;
        return std::wstring::npos;
    }

    // True when text[at..] starts with the lowered name in original characters.
    bool MatchesAt(std::size_t at, const std::wstring& lowerName) const
    {
        if (text.size() - at < lowerName.size())
            return false;
        for (std::size_t k = 0; k < lowerName.size(); ++k)
            if (inserted[at + k] || Lower(text[at + k]) != lowerName[k])
                return false;
        return true;
    }
};

} // namespace

std::wstring ExpandTextVariables(std::wstring_view text, const SceneVariableManager& variables)
{
    MarkedText current;
    current.text.assign(text);
    current.inserted.assign(text.size(), false);

    // Every round removes two original "#", so the rounds end. Nothing before
    // the first marker can hold another one, so a round searches from there.
    std::size_t from = 0;
    for (;;)
    {
        const std::size_t open = current.FindMarker(from);
        if (open == std::wstring::npos)
            break;
        const std::size_t close = current.FindMarker(open + 1);
        if (close == std::wstring::npos)
            break;

        bool enclosesValue = false;
        std::wstring lowerName;
        for (std::size_t i = open + 1; i < close; ++i)
        {
            enclosesValue = enclosesValue || current.inserted[i];
            lowerName.push_back(Lower(current.text[i]));
        }
        const std::wstring name = current.text.substr(open + 1, close - open - 1);

        MarkedText next;
        next.text.reserve(current.text.size());
        next.inserted.reserve(current.text.size());
        for (std::size_t i = 0; i < current.text.size(); ++i)
            if (i != open && i != close)
                next.Append(current.text[i], current.inserted[i]);

        from = open;
        if (enclosesValue || name.empty())
        {
            current = std::move(next);
            continue;
        }

        const std::wstring value =
            ZephraEngine::NarrowToWide(variables.GetVar(ZephraEngine::WideToNarrow(name)));
        MarkedText replaced;
        replaced.text.reserve(next.text.size());
        replaced.inserted.reserve(next.text.size());
        std::size_t firstChange = std::wstring::npos;
        for (std::size_t i = 0; i < next.text.size();)
        {
            if (next.MatchesAt(i, lowerName))
            {
                if (firstChange == std::wstring::npos)
                    firstChange = replaced.text.size();
                for (wchar_t c : value)
                    replaced.Append(c, true);
                i += lowerName.size();
            }
            else
            {
                replaced.Append(next.text[i], next.inserted[i]);
                ++i;
            }
        }
        // A replacement before the old marker shifts where the search resumes.
        if (firstChange != std::wstring::npos && firstChange < from)
            from = firstChange;
        current = std::move(replaced);
    }
    return std::move(current.text);
}

} // namespace SceneTools
