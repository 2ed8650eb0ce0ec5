#include "tests/support/HiddenObjectXml.h"

#include "tests/support/SceneXml.h"

namespace TestSupport
{

std::string TextsXml(const std::vector<std::pair<std::string, std::string>>& texts)
{
    XmlElement root{"texts", {{"language", "C.UTF-8"}}, {}};
    root.Add("input_letters", {{"letters", "abc"}});
    for (const auto& [key, text] : texts)
    {
        XmlElement* element = &root;
        std::size_t start = 0;
        while (start <= key.size())
        {
            std::size_t slash = key.find('/', start);
            if (slash == std::string::npos)
                slash = key.size();
            const std::string part = key.substr(start, slash - start);
            XmlElement* child = element->Find(part);
            element = child != nullptr ? child : &element->Add(part);
            start = slash + 1;
        }
        element->attributes.insert(element->attributes.begin(), {"text", text});
    }
    return root.Text();
}

std::string ItemsXml(std::size_t groups, std::size_t itemsPerGroup)
{
    XmlElement root{"items", {{"default_color", "0.5 0.5 0.5 1"}}, {}};
    for (std::size_t j = 0; j < itemsPerGroup; ++j)
    {
        for (std::size_t i = 0; i < groups; ++i)
        {
            const std::string group = "g" + std::to_string(i);
            root.Add(group + "_" + std::to_string(j),
                     {{"group", group},
                      {"color", "1 0 0 1"},
                      {"hint_position", std::to_string(i) + " " + std::to_string(j)}});
        }
    }
    return root.Text();
}

} // namespace TestSupport
