#pragma once

// The strategy guide's content: chapters of pages, each page with its
// screenshots and text lines, read from the guide file's XML tree.

#include <cstdint>
#include <string>
#include <vector>

namespace GameTools
{
template <typename T>
class XMLNode;
}

namespace TheGame
{

struct StrategyGuidePage
{
    // File names under the screens folder in document order; a refused or
    // missing name stays as an empty entry so later pictures keep their
    // place.
    std::vector<std::string> pictures;
    std::vector<std::wstring> lines;
    // 1, 2, 3, ... across the whole guide.
    std::uint32_t number = 0;
};

struct StrategyGuideChapter
{
    std::wstring title;
    std::vector<StrategyGuidePage> pages;
};

// The chapters of a guide tree whose root is "guide". A null root (an
// empty file) or another root gives no chapters and one warning; a chapter
// without "h2" has an empty title. A picture name that is not one safe file
// name is logged and kept as an empty name.
std::vector<StrategyGuideChapter> ReadStrategyGuide(GameTools::XMLNode<wchar_t>* root);

} // namespace TheGame
