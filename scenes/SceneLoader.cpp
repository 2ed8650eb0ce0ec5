#include "scenes/SceneLoader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "tools/XMLParser.h"

using ZephraEngine::FileError;
using ZephraEngine::MessageManager;
using ZephraEngine::NarrowToWide;

namespace SceneTools
{
namespace
{

using Node = GameTools::XMLNode<char>;

// Expansion limits: a small file of nested templates could otherwise make
// billions of nodes, and a deep one overflow the stack.
constexpr int kMaxLevels = 1000;
constexpr std::size_t kMaxNodesMade = 1000000;

const char* const kSections[] = {"animations", "layers", "maps"};

[[noreturn]] void Fail(const std::wstring& message)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Abort(message);
    throw ZephraEngine::FatalError(message);
}

void Warn(const std::wstring& message)
{
    if (MessageManager::instance != nullptr)
        MessageManager::instance->Warning(message);
}

std::wstring Quoted(const std::string& text)
{
    return L"'" + NarrowToWide(text) + L"'";
}

// Text between elements is an unnamed child; it never names anything.
bool IsNamed(const Node& node)
{
    return node.GetName()[0] != '\0';
}

// A content file through the content-path check; a refused path or a file
// that cannot be read or parsed aborts with its FileError's message. A file
// without a root element gives null.
std::unique_ptr<Node> ParseContentFile(const std::string& path)
{
    std::unique_ptr<Node> root;
    try
    {
        GameTools::XMLParser().ParseFile(ZephraEngine::CheckContentPath(path), root);
    }
    catch (const FileError& error)
    {
        Fail(error.GetMessageText());
    }
    return root;
}

// Non-graphic characters removed, separators at both ends dropped, split at
// every ";": "a;;b" names an empty alias, a list of only separators none.
std::vector<std::string> SplitIncludeList(std::string list)
{
    ZephraEngine::RemoveNonGraphic(list);
    std::vector<std::string> aliases;
    if (list.find_first_not_of(';') != std::string::npos)
        ZephraEngine::Split(list, ';', aliases);
    return aliases;
}

std::size_t CountNodes(const Node& top)
{
    if (top.GetChildren().empty())
        return 1;
    std::size_t count = 0;
    std::vector<const Node*> pending{&top};
    while (!pending.empty())
    {
        const Node* node = pending.back();
        pending.pop_back();
        ++count;
        for (const Node::NameRecord* record : node->GetChildren())
            pending.push_back(record->node);
    }
    return count;
}

} // namespace

struct SceneLoader::IncludeLibrary
{
    struct Entry
    {
        std::string fileName;
        std::unique_ptr<Node> tree;
        bool parsed = false;
    };

    // One nesting level of the expansion for its scope: the tree's depth,
    // templates inside templates and include scenes expanded inside others
    // all add up here.
    class Level
    {
    public:
        Level(IncludeLibrary& library, const SceneLoader& loader) : m_library(library)
        {
            if (++m_library.level > kMaxLevels)
                Fail(L"Scene '" + loader.GetLabel() + L"': nesting deeper than " +
                     std::to_wstring(kMaxLevels) + L" levels");
        }
        ~Level() { --m_library.level; }

        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        IncludeLibrary& m_library;
    };

    // Nodes made by copies, and nodes a merge writes into, count against
    // the limit of one Load.
    void CountMade(std::size_t count, const SceneLoader& loader)
    {
        nodesMade += count;
        if (nodesMade > kMaxNodesMade)
            Fail(L"Scene '" + loader.GetLabel() + L"': expansion makes more than " +
                 std::to_wstring(kMaxNodesMade) + L" nodes");
    }

    // MergeTemplate's list of attributes to add, kept to spare an allocation
    // per merge; it is filled and used before the merge recurses.
    std::vector<const Node::AttributeRecord*> missingAttributes;

    // std::map: an entry stays in place while later aliases are added.
    std::map<std::string, Entry> entries;
    int level = 0;
    std::size_t nodesMade = 0;
    std::size_t scenesParsed = 0;
};

SceneLoader::SceneLoader(std::wstring label) : m_label(std::move(label)) {}

SceneLoader::~SceneLoader() = default;

std::unique_ptr<Node> SceneLoader::Load(const std::string& path)
{
    m_label = NarrowToWide(path);
    m_includeScenesParsed = 0;
    std::unique_ptr<Node> root;
    try
    {
        GameTools::XMLParser().ParseFile(path, root);
    }
    catch (const FileError& error)
    {
        Fail(error.GetMessageText());
    }
    if (root == nullptr)
        Fail(L"Scene " + Quoted(path) + L": no root element");

    // Include scenes die with the library, also when the expansion aborts.
    IncludeLibrary library;
    struct CountOnExit
    {
        SceneLoader& loader;
        const IncludeLibrary& library;
        ~CountOnExit() { loader.m_includeScenesParsed = library.scenesParsed; }
    } countOnExit{*this, library};
    Expand(*root, library, path);
    return root;
}

void SceneLoader::Expand(Node& root, IncludeLibrary& library, const std::string& path)
{
    const IncludeLibrary::Level rootLevel(library, *this);
    if (const char* include = root.GetAttribute("include"))
    {
        std::string libraryPath;
        ZephraEngine::ResolveRelativePath(path, include, libraryPath);
        LoadIncludeLibrary(libraryPath, library);
    }
    for (const char* name : kSections)
    {
        // Root children never change during the expansion: only nodes below
        // the sections take copies.
        Node* section = root.GetChild(name);
        if (section == nullptr)
            continue;
        const IncludeLibrary::Level sectionLevel(library, *this);
        if (const char* list = section->GetAttribute("include"))
        {
            for (const std::string& alias : SplitIncludeList(list))
                AppendIncludedSection(*section, alias, library);
        }
        // By index: a merge may append to the list being walked.
        for (std::size_t i = 0; i < section->GetChildren().size(); ++i)
        {
            Node& child = *section->GetChildren()[i]->node;
            if (IsNamed(child))
                ApplyTemplates(child, name, library);
        }
    }
}

void SceneLoader::LoadIncludeLibrary(const std::string& path, IncludeLibrary& library)
{
    const std::unique_ptr<Node> root = ParseContentFile(path);
    if (root == nullptr)
    {
        Warn(L"Scene '" + m_label + L"': include library " + Quoted(path) +
             L" has no root element");
        return;
    }
    for (const Node::NameRecord* record : root->GetChildren())
    {
        Node& child = *record->node;
        if (!IsNamed(child))
            continue;
        std::string fileName;
        if (const char* value = child.GetAttribute("file_name"))
            ZephraEngine::ResolveRelativePath(path, value, fileName);
        const auto [found, added] = library.entries.try_emplace(child.GetName());
        if (added)
            found->second.fileName = fileName;
        else if (found->second.fileName != fileName)
            Fail(L"Trying to add different include file to library with the same alias " +
                 Quoted(found->first) + L" !");
    }
}

Node* SceneLoader::GetIncludeScene(const std::string& alias, IncludeLibrary& library)
{
    const auto found = library.entries.find(alias);
    if (found == library.entries.end())
        Fail(L"Can't find include scene with alias " + Quoted(alias) + L"!");
    IncludeLibrary::Entry& entry = found->second;
    if (!entry.parsed)
    {
        // The tree is attached before its expansion, so content that reaches
        // this scene again (itself, or A -> B -> A) gets the tree as far as
        // it is expanded instead of parsing it again without end.
        entry.parsed = true;
        entry.tree = ParseContentFile(entry.fileName);
        ++library.scenesParsed;
        if (entry.tree != nullptr)
            SceneLoader(NarrowToWide(entry.fileName)).Expand(*entry.tree, library, entry.fileName);
    }
    return entry.tree.get();
}

void SceneLoader::AppendIncludedSection(Node& section, const std::string& alias,
                                        IncludeLibrary& library)
{
    Node* scene = GetIncludeScene(alias, library);
    if (scene == nullptr)
        Fail(L"Loading scene '" + m_label + L"': Cannot find include scene with alias " +
             Quoted(alias) + L"!");
    const Node* source = scene->GetChild(section.GetName());
    if (source == nullptr)
    {
        Warn(L"Scene '" + m_label + L"': include scene " + Quoted(alias) + L" has no " +
             Quoted(section.GetName()) + L" section");
        return;
    }
    // A list naming its own scene copies what the section held before.
    const std::size_t count = source->GetChildren().size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Node& child = *source->GetChildren()[i]->node;
        if (IsNamed(child))
            AppendCopy(child, section, library);
    }
}

void SceneLoader::ApplyTemplates(Node& node, const char* section, IncludeLibrary& library)
{
    const IncludeLibrary::Level level(library, *this);
    const char* value = node.GetAttribute("template");
    if (value != nullptr && value[0] != '\0')
    {
        const std::string templateValue = value;
        const std::size_t colon = templateValue.find(':');
        if (colon == std::string::npos)
            Fail(L"Wrong template attribute value " + Quoted(templateValue) + L" in node " +
                 Quoted(node.GetName()));
        const std::string alias = templateValue.substr(0, colon);
        const std::string path = templateValue.substr(colon + 1);
        // Emptied before anything recurses, so content that reaches this
        // node again finds it resolved and every walk ends.
        node.SetAttribute("template", "", true);

        Node* scene = GetIncludeScene(alias, library);
        if (scene == nullptr)
            Fail(L"Loading scene '" + m_label + L"': Cannot find include scene with alias " +
                 Quoted(alias) + L"!");
        Node* source = scene->GetChild(section);
        if (source != nullptr && !path.empty())
            source = source->GetChild(path.c_str());
        if (source == nullptr)
            Fail(L"Can't find src template node by path: " + Quoted(path) + L" in scene " +
                 Quoted(alias) + L"!");
        ApplyTemplates(*source, section, library);
        MergeTemplate(*source, node, section, library);
    }
    for (std::size_t i = 0; i < node.GetChildren().size(); ++i)
    {
        Node& child = *node.GetChildren()[i]->node;
        if (IsNamed(child))
            ApplyTemplates(child, section, library);
    }
}

void SceneLoader::MergeTemplate(Node& source, Node& target, const char* section,
                                IncludeLibrary& library)
{
    const IncludeLibrary::Level level(library, *this);
    library.CountMade(1, *this);
    // A node merged into itself already has all it would take.
    if (&source != &target)
    {
        // All looked up before any is added: each append unsorts the
        // target's list, and the next lookup would sort it again. A name the
        // source repeats is taken once; in a list in name order (the usual
        // case) a repeat is next to its first.
        std::vector<const Node::AttributeRecord*>& missing = library.missingAttributes;
        missing.clear();
        const Node::AttributeRecord* previous = nullptr;
        bool inNameOrder = true;
        for (const Node::AttributeRecord* record : source.GetAttributes())
        {
            bool repeated = false;
            if (previous != nullptr)
            {
                const int order = std::strcmp(previous->name, record->name);
                repeated = order == 0;
                inNameOrder = inNameOrder && order <= 0;
            }
            previous = record;
            if (!inNameOrder && !repeated)
                repeated = std::any_of(missing.begin(), missing.end(),
                                       [record](const Node::AttributeRecord* taken)
                                       { return std::strcmp(taken->name, record->name) == 0; });
            if (!repeated && !target.HasAttribute(record->name))
                missing.push_back(record);
        }
        target.Reserve(missing.size(), 0);
        for (const Node::AttributeRecord* record : missing)
            target.SetAttribute(record->name, record->value, false);
        target.SetText(source.GetText());
    }
    for (std::size_t i = 0; i < source.GetChildren().size(); ++i)
    {
        Node& child = *source.GetChildren()[i]->node;
        if (!IsNamed(child))
            continue;
        ApplyTemplates(child, section, library);
        if (Node* same = target.GetChild(child.GetName()))
            MergeTemplate(child, *same, section, library);
        else
            AppendCopy(child, target, library);
    }
}

void SceneLoader::AppendCopy(const Node& source, Node& parent, IncludeLibrary& library)
{
    // Counted before it is made, so a bomb stops before it takes memory.
    library.CountMade(CountNodes(source), *this);
    std::unique_ptr<Node> copy = source.DeepCopy();
    copy->AppendChild(&parent);
    copy.release();
}

} // namespace SceneTools
