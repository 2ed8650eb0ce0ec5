/*
 * Builds the XML text of hidden-object content files as a tree of XmlElement nodes, then
 * serializes the root with Text(). TextsXml walks each slash-separated key down the tree, reusing
 * elements already made, so keys that share a prefix share their parent elements. ItemsXml fills a
 * single root with one element per item, laid out round by round.
 */
#include "tests/support/HiddenObjectXml.h"

#include "tests/support/SceneXml.h"

namespace TestSupport
{

std::string TextsXml(const std::vector<std::pair<std::string, std::string>>& texts)
{
    XmlElement root{"texts", {{"language", "C.UTF-8"}}, {}, {}};
    // The input_letters element is added before any text, so it always comes first under the root.
    root.Add("input_letters", {{"letters", "abc"}});
    for (const auto& [key, text] : texts)
    {
        XmlElement* element = &root;
        std::size_t start = 0;
        // Using <= rather than < also takes the part after the last slash. For "a/b", "a" is taken
        // first (start becomes 2), then find returns npos, so slash becomes 3 and "b" is taken;
        // start is then 4 and the loop ends. An empty key yields one part with an empty name.
        while (start <= key.size())
        {
            std::size_t slash = key.find('/', start);
            if (slash == std::string::npos)
                slash = key.size();
            const std::string part = key.substr(start, slash - start);
            XmlElement* child = element->Find(part);
            // Find comes first so a second key such as "a/c" goes under the "a" element that "a/b"
            // created.
            element = child != nullptr ? child : &element->Add(part);
            start = slash + 1;
        }
        // Inserted at the front so the text is the first attribute. A repeated key inserts a
        // second text attribute ahead of the earlier one.
        element->attributes.insert(element->attributes.begin(), {"text", text});
    }
    return root.Text();
}

std::string ItemsXml(std::size_t groups, std::size_t itemsPerGroup)
{
    XmlElement root{"items", {{"default_color", "0.5 0.5 0.5 1"}}, {}, {}};
    // With rounds on the outside, every group's item 0 comes before any item 1. For 2 groups of 2
    // items the order is g0_0, g1_0, g0_1, g1_1.
    for (std::size_t j = 0; j < itemsPerGroup; ++j)
    {
        for (std::size_t i = 0; i < groups; ++i)
        {
            // Appended piece by piece: g++ 12 at -O3 misreads "literal" +
            // std::string as an overlapping copy.
            std::string group = "g";
            group += std::to_string(i);
            std::string name = group;
            name += '_';
            name += std::to_string(j);
            std::string position = std::to_string(i);
            position += ' ';
            position += std::to_string(j);
            XmlElement& item = root.Add(name, {{"group", group}, {"hint_position", position}});
            if (j == 0)
                item.attributes.emplace_back("color", "1 0 0 1");
        }
    }
    return root.Text();
}

} // namespace TestSupport
