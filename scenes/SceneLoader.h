#pragma once

// Reads a scene file into one plain tree: the sections of include scenes
// named in "include" lists are appended, and nodes that name a "template"
// take over a node of an include scene. Include scenes are found through an
// include library (alias -> file) and live only for one Load.

#include <cstddef>
#include <memory>
#include <string>

#include "tools/XMLNode.h"

namespace SceneTools
{

class SceneLoader
{
public:
    SceneLoader() = default;
    // label names the file in messages; Load sets it to the scene's path.
    explicit SceneLoader(std::wstring label);
    virtual ~SceneLoader();

    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // The expanded scene; the caller owns it. Every failure (a file that
    // cannot be read or is refused, bad include or template content, nesting
    // deeper than 1000 levels, more than 1000000 nodes made) aborts through
    // the log, so callers see FatalError.
    std::unique_ptr<GameTools::XMLNode<char>> Load(const std::string& path);

    const std::wstring& GetLabel() const { return m_label; }
    // For tests: the include scenes the last Load parsed.
    std::size_t GetIncludeScenesParsed() const { return m_includeScenesParsed; }

private:
    using Node = GameTools::XMLNode<char>;
    struct IncludeLibrary;

    void Expand(Node& root, IncludeLibrary& library, const std::string& path);
    void LoadIncludeLibrary(const std::string& path, IncludeLibrary& library);
    Node* GetIncludeScene(const std::string& alias, IncludeLibrary& library);
    void AppendIncludedSection(Node& section, const std::string& alias, IncludeLibrary& library);
    void ApplyTemplates(Node& node, const char* section, IncludeLibrary& library);
    void MergeTemplate(Node& source, Node& target, const char* section, IncludeLibrary& library);
    void AppendCopy(const Node& source, Node& parent, IncludeLibrary& library);

    std::wstring m_label;
    std::size_t m_includeScenesParsed = 0;
};

} // namespace SceneTools
