/*
 * Builds an XML tree of XmlElement values under one root and prints it as text. The scene
 * builder's calls reach the root's sections (layers, animations, maps and scripts) through
 * Section, which reuses an existing section or appends one, so call order decides child order in
 * the output. Text copies the tree, drops or adds the layers and maps sections as the two flags
 * say, and prints the copy.
 */
#include "tests/support/SceneXml.h"

#include "tests/support/SceneFiles.h"

namespace TestSupport
{
// Only &, <, > and " are replaced; every other byte, single quotes and non-ASCII bytes included,
// is copied as it is.
std::string XmlEscaped(std::string_view text)
{
    std::string out;
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

XmlElement& XmlElement::Add(std::string childName, XmlAttributes childAttributes)
{
    // The returned reference points into children, so a later Add on the same parent can move it;
    // use it before adding a sibling.
    children.push_back({std::move(childName), std::move(childAttributes), {}, {}});
    return children.back();
}

XmlElement* XmlElement::Find(const std::string& childName)
{
    // Searching from the back returns the last child with that name, so duplicates resolve to the
    // most recent one.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (it->name == childName)
            return &*it;
    return nullptr;
}

std::string XmlElement::Text() const
{
    std::string out = "<" + name;
    for (const auto& [key, value] : attributes)
        out += " " + key + "=\"" + XmlEscaped(value) + "\"";
    // An element with neither children nor text prints self-closed, for example <layers/>.
    if (children.empty() && text.empty())
        return out + "/>";
    // Appended apart: g++ 12 at -O3 misreads "literal" + std::string as an
    // overlapping copy.
    out += ">";
    // Text is escaped and written before any children.
    out += XmlEscaped(text);
    for (const XmlElement& child : children)
        out += child.Text();
    return out + "</" + name + ">";
}

SceneXml::SceneXml(std::string rootName) : m_root{std::move(rootName), {}, {}, {}} {}

XmlElement& SceneXml::Section(const std::string& name)
{
    if (XmlElement* section = m_root.Find(name))
        return *section;
    return m_root.Add(name);
}

SceneXml& SceneXml::Layer(const std::string& path, XmlAttributes attributes)
{
    // Each segment before the last slash names a parent: "room/door" finds or adds "room" under
    // layers, then appends "door" to it with the attributes. A path without a slash appends
    // directly to layers, and the final segment is always appended, even when a child of that name
    // exists.
    XmlElement* parent = &Section("layers");
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', start))
    {
        const std::string name = path.substr(start, slash - start);
        XmlElement* next = parent->Find(name);
        parent = next != nullptr ? next : &parent->Add(name);
        start = slash + 1;
    }
    parent->Add(path.substr(start), std::move(attributes));
    return *this;
}

SceneXml& SceneXml::LayersAttribute(const std::string& name, const std::string& value)
{
    Section("layers").attributes.emplace_back(name, value);
    return *this;
}

SceneXml& SceneXml::Animation(const std::string& name,
                              const std::vector<std::pair<std::string, XmlAttributes>>& parts)
{
    XmlElement& animation = Section("animations").Add(name);
    for (const auto& [element, attributes] : parts)
        animation.Add(element, attributes);
    return *this;
}

SceneXml& SceneXml::AnimationElements(const std::string& name, std::vector<XmlElement> parts)
{
    // The given elements replace the new animation's children whole, keeping their own children
    // and text.
    Section("animations").Add(name).children = std::move(parts);
    return *this;
}

SceneXml& SceneXml::Map(const std::string& name, const std::vector<XmlSubscription>& subscriptions)
{
    // Each call appends a new map element even when one of that name exists; MapEntry later
    // reaches the last of them.
    XmlElement& map = Section("maps").Add(name);
    for (const XmlSubscription& subscription : subscriptions)
    {
        XmlAttributes attributes{{"event", subscription.event},
                                 {"animation", subscription.animation}};
        if (!subscription.startTime.empty())
            attributes.emplace_back("start_time", subscription.startTime);
        map.Add("s", std::move(attributes));
    }
    return *this;
}

SceneXml& SceneXml::MapEntry(const std::string& map, const std::string& element,
                             XmlAttributes attributes)
{
    XmlElement& maps = Section("maps");
    XmlElement* found = maps.Find(map);
    (found != nullptr ? *found : maps.Add(map)).Add(element, std::move(attributes));
    return *this;
}

SceneXml& SceneXml::Script(const std::string& file, const std::vector<std::string>& includes)
{
    XmlElement& entry = Section("scripts").Add("script");
    if (!file.empty())
        entry.attributes.emplace_back("file_name", file);
    for (const std::string& include : includes)
    {
        XmlElement& child = entry.Add("include");
        if (!include.empty())
            child.attributes.emplace_back("file_name", include);
    }
    return *this;
}

SceneXml& SceneXml::WithoutLayers()
{
    m_layers = false;
    return *this;
}

SceneXml& SceneXml::WithoutMaps()
{
    m_maps = false;
    return *this;
}

std::string SceneXml::Text() const
{
    // Works on a copy, so the const Text leaves m_root unchanged.
    XmlElement root = m_root;
    std::erase_if(
        root.children, [this](const XmlElement& section)
        { return (!m_layers && section.name == "layers") || (!m_maps && section.name == "maps"); });
    // Enabled sections that were never touched are added empty at the end, so SceneXml() with no
    // calls prints <scene><layers/><maps/></scene>.
    if (m_layers && root.Find("layers") == nullptr)
        root.Add("layers");
    if (m_maps && root.Find("maps") == nullptr)
        root.Add("maps");
    return root.Text();
}

void SceneXml::Write(const SceneFiles& files, const std::string& enginePath) const
{
    files.Write(enginePath, Text());
}

} // namespace TestSupport
