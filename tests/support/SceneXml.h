#pragma once

// Scene XML text for the scene player's tests, built in code: layers by
// path, the "layers" element's own attributes, animations, event maps and
// script entries. Text() gives the file; Write puts it under a SceneFiles
// data root.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TestSupport
{

class SceneFiles;

// Text safe inside an attribute value or an element: & < > " escaped.
std::string XmlEscaped(std::string_view text);

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

struct XmlElement
{
    std::string name;
    XmlAttributes attributes;
    std::vector<XmlElement> children;
    // Written before the children.
    std::string text;

    XmlElement& Add(std::string childName, XmlAttributes childAttributes = {});
    // The last child of that name, or null.
    XmlElement* Find(const std::string& childName);
    std::string Text() const;
};

// One subscription of a map.
struct XmlSubscription
{
    XmlSubscription(std::string eventName, std::string animationName, std::string start = {})
        : event(std::move(eventName)), animation(std::move(animationName)),
          startTime(std::move(start))
    {
    }

    std::string event;
    std::string animation;
    std::string startTime; // empty: no "start_time"
};

class SceneXml
{
public:
    explicit SceneXml(std::string rootName = "scene");

    // Appends a layer at path ("room/door"); the parents are the last
    // layers of those names, made bare when missing. Attributes as given.
    SceneXml& Layer(const std::string& path, XmlAttributes attributes = {});
    SceneXml& LayersAttribute(const std::string& name, const std::string& value);
    // An animation of the given sub-animation elements (each a name and its
    // attributes).
    SceneXml& Animation(const std::string& name,
                        const std::vector<std::pair<std::string, XmlAttributes>>& parts = {});
    // An animation of whole elements, for parts with children or text.
    SceneXml& AnimationElements(const std::string& name, std::vector<XmlElement> parts);
    SceneXml& Map(const std::string& name, const std::vector<XmlSubscription>& subscriptions);
    // A map child as written, for broken entries.
    SceneXml& MapEntry(const std::string& map, const std::string& element,
                       XmlAttributes attributes);
    // A "scripts" entry; an empty file leaves "file_name" out, and so does
    // an empty include.
    SceneXml& Script(const std::string& file, const std::vector<std::string>& includes = {});
    // Leave a section out.
    SceneXml& WithoutLayers();
    SceneXml& WithoutMaps();

    std::string Text() const;
    // Writes Text() at enginePath.
    void Write(const SceneFiles& files, const std::string& enginePath) const;

private:
    XmlElement& Section(const std::string& name);

    XmlElement m_root;
    bool m_layers = true;
    bool m_maps = true;
};

} // namespace TestSupport
