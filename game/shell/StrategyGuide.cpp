/*
 * Turns the guide's wide-character XML tree into chapters: each "chapter" child of the "guide"
 * root gives a title from its "h2" and one page for each "page" child. ReadPage gathers each "img"
 * source as a narrow file name and the text of each child of every "ul" as a line. Page numbers
 * run on across chapters instead of restarting.
 */
#include "game/shell/StrategyGuide.h"

#include <cstring>

#include "engine/core/ContentPath.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tools/XMLNode.h"

using GameTools::XMLNode;

namespace TheGame
{
namespace
{

std::wstring TextOf(const XMLNode<wchar_t>& node)
{
    // An element without text gives an empty string.
    return node.GetText() != nullptr ? std::wstring(node.GetText()) : std::wstring();
}

bool IsNamed(const XMLNode<wchar_t>::NameRecord* record, const char* name)
{
    // An exact, case-sensitive match on the element name.
    return std::strcmp(record->name, name) == 0;
}

StrategyGuidePage ReadPage(XMLNode<wchar_t>& node)
{
    StrategyGuidePage page;
    for (const auto* child : node.GetChildren())
    {
        if (IsNamed(child, "img"))
        {
            // An "img" with no attributes adds no entry at all, unlike one whose "src" is missing
            // or refused.
            if (child->node->GetAttributes().empty())
                continue;
            const wchar_t* source = child->node->GetAttribute("src");
            // A missing "src" gives an empty name, which skips the check and is kept as an empty
            // entry.
            const std::wstring name = source != nullptr ? std::wstring(source) : std::wstring();
            std::string narrow = ZephraEngine::WideToNarrow(name);
            // The name becomes a path under the screens folder: anything but
            // one plain file name is refused and shows as a missing picture.
            // The narrow form is checked too, as the conversion drops what it
            // cannot encode.
            if (!name.empty() && (!ZephraEngine::CheckFileName(name) ||
                                  !ZephraEngine::CheckFileName(ZephraEngine::NarrowToWide(narrow))))
                narrow.clear();
            page.pictures.push_back(std::move(narrow));
        }
        else if (IsNamed(child, "ul"))
        {
            for (const auto* item : child->node->GetChildren())
                page.lines.push_back(TextOf(*item->node));
        }
    }
    return page;
}

} // namespace

std::vector<StrategyGuideChapter> ReadStrategyGuide(XMLNode<wchar_t>* root)
{
    std::vector<StrategyGuideChapter> chapters;
    // A single warning covers both a null root and a root with another name.
    if (root == nullptr || std::strcmp(root->GetName(), "guide") != 0)
    {
        ZephraEngine::MessageManager::instance->Warning(
            L"Strategy guide: no 'guide' element, the guide has no chapters");
        return chapters;
    }
    std::uint32_t number = 0;
    for (const auto* child : root->GetChildren())
    {
        // Children of the root other than "chapter" are ignored.
        if (!IsNamed(child, "chapter"))
            continue;
        StrategyGuideChapter chapter;
        if (XMLNode<wchar_t>* title = child->node->GetChild("h2"))
            chapter.title = TextOf(*title);
        for (const auto* part : child->node->GetChildren())
        {
            if (!IsNamed(part, "page"))
                continue;
            chapter.pages.push_back(ReadPage(*part->node));
            // A first chapter of two pages numbers them 1 and 2; the next chapter starts at 3.
            chapter.pages.back().number = ++number;
        }
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

} // namespace TheGame
