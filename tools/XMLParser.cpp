#include "tools/XMLParser.h"

#include <cstdint>
#include <iterator>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringUtils.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::FileTextual;

namespace GameTools
{
namespace
{

constexpr std::uint32_t kBufferedCacheLimit = 1048576;

const char* const kStatusTexts[] = {
    "No error",
    "File was not found",
    "Error reading from file/stream",
    "Could not allocate memory",
    "Internal error occurred",
    "Could not determine tag type",
    "Error parsing document declaration/processing instruction",
    "Error parsing comment",
    "Error parsing CDATA section",
    "Error parsing document type declaration",
    "Error parsing PCDATA section",
    "Error parsing start element tag",
    "Error parsing element attribute",
    "Error parsing end element tag",
    "Start-end tags mismatch",
};

const char* StatusText(int status)
{
    if (status < 0 || status >= static_cast<int>(std::size(kStatusTexts)))
        return "Unknown error";
    return kStatusTexts[status];
}

// The nodes' own copies: narrow text as it is, wide text widened.
struct NarrowText
{
    const char* operator()(const char* text) { return text; }
};

struct WideText
{
    std::wstring buffer;
    const wchar_t* operator()(const char* text)
    {
        buffer = pugi::as_wide(text);
        return buffer.c_str();
    }
};

// The attributes of the node being copied, gathered once so the node's
// list is reserved at its final size.
struct AttributeScratch
{
    std::vector<const char*> names;
    std::vector<const char*> values;
};

void AddAttributes(XMLNode<char>& node, const AttributeScratch& attributes, NarrowText&)
{
    node.AppendAttributes(attributes.names.data(), attributes.values.data(),
                          attributes.names.size());
}

void AddAttributes(XMLNode<wchar_t>& node, const AttributeScratch& attributes, WideText& widen)
{
    for (std::size_t i = 0; i < attributes.names.size(); ++i)
        node.AddAttribute(attributes.names[i], widen(attributes.values[i]));
}

template <typename T, typename Convert>
XMLNode<T>* MakeNode(const pugi::xml_node& source, Convert& convert, AttributeScratch& attributes)
{
    // Text nodes have no name; every node's text is its first text child.
    auto* node = new XMLNode<T>(source.name(), convert(source.child_value()));
    attributes.names.clear();
    attributes.values.clear();
    for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
    {
        attributes.names.push_back(a.name());
        attributes.values.push_back(a.value());
    }
    std::size_t children = 0;
    for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling())
        ++children;
    try
    {
        node->Reserve(attributes.names.size(), children);
        AddAttributes(*node, attributes, convert);
    }
    catch (...)
    {
        delete node;
        throw;
    }
    return node;
}

// Copies one top-level node and its subtree. The subtree is walked with a
// list, not by recursion, so nesting depth cannot exhaust the stack; each
// node still gets its children in document order.
template <typename T, typename Convert>
void CopyTree(const pugi::xml_node& top, std::unique_ptr<XMLNode<T>>& root, Convert& convert)
{
    AttributeScratch attributes;
    XMLNode<T>* node = MakeNode<T>(top, convert, attributes);
    if (root == nullptr)
        root.reset(node);
    else
        node->AppendChild(root.get());

    std::vector<std::pair<pugi::xml_node, XMLNode<T>*>> pending{{top, node}};
    while (!pending.empty())
    {
        const auto [source, target] = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = source.first_child(); child; child = child.next_sibling())
        {
            XMLNode<T>* copy = MakeNode<T>(child, convert, attributes);
            copy->AppendChild(target);
            if (child.first_child())
                pending.emplace_back(child, copy);
        }
    }
}

template <typename T, typename Convert>
void ParseInto(FileTextual& file, std::unique_ptr<XMLNode<T>>& root, Convert convert)
{
    FileBinary& stream = *file.GetStream();
    const std::uint32_t size = stream.GetSize();
    const std::uint8_t* bytes = stream.GetData();
    std::vector<std::uint8_t> whole;
    if (bytes == nullptr)
    {
        // Larger than the stream's cache: read it whole here.
        whole.resize(size);
        stream.Seek(0, ZephraEngine::SEEK_ORIGIN_BEGIN);
        stream.Read(whole.data(), size, 1);
        bytes = whole.data();
    }
    static const std::uint8_t kNothing = 0;
    if (bytes == nullptr)
        bytes = &kNothing;

    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_auto);
    // No element at all (empty, or only whitespace, comments or a
    // declaration): no root and no error.
    if (result.status == pugi::status_no_document_element)
        return;
    if (result.status != pugi::status_ok)
        throw FileError(L"XML format error in file '" + stream.GetName() + L"' at position " +
                        std::to_wstring(result.offset) + L": " +
                        ZephraEngine::NarrowToWide(StatusText(result.status)));

    // A new tree is built aside and handed over whole.
    std::unique_ptr<XMLNode<T>> built;
    std::unique_ptr<XMLNode<T>>& target = root != nullptr ? root : built;
    for (pugi::xml_node top = document.first_child(); top; top = top.next_sibling())
        CopyTree(top, target, convert);
    if (root == nullptr)
        root = std::move(built);
}

std::unique_ptr<FileTextual> OpenDiskText(const std::wstring& path)
{
    std::unique_ptr<FileBinary> stream;
    if (ZephraEngine::FileManager::instance != nullptr)
        stream =
            ZephraEngine::FileManager::instance->OpenDiskFile(false, path, kBufferedCacheLimit);
    else
        stream = std::make_unique<FileBinary>(path, false, kBufferedCacheLimit, 0);
    return std::make_unique<FileTextual>(std::move(stream), FileTextual::kRead,
                                         ZephraEngine::TEXT_ENCODING_ANSI);
}

} // namespace

void XMLParser::ParseFile(const std::string& path, std::unique_ptr<XMLNode<char>>& root)
{
    root.reset();
    std::unique_ptr<FileTextual> file = ZephraEngine::FileManager::instance->OpenTextFile(path);
    Parse(*file, root);
}

void XMLParser::ParseFileBuffered(const std::wstring& path, std::unique_ptr<XMLNode<char>>& root)
{
    root.reset();
    std::unique_ptr<FileTextual> file = OpenDiskText(path);
    Parse(*file, root);
}

void XMLParser::ParseFileBuffered(const std::wstring& path, std::unique_ptr<XMLNode<wchar_t>>& root)
{
    root.reset();
    std::unique_ptr<FileTextual> file = OpenDiskText(path);
    Parse(*file, root);
}

void XMLParser::Parse(FileTextual& file, std::unique_ptr<XMLNode<char>>& root)
{
    ParseInto(file, root, NarrowText{});
}

void XMLParser::Parse(FileTextual& file, std::unique_ptr<XMLNode<wchar_t>>& root)
{
    ParseInto(file, root, WideText{});
}

} // namespace GameTools
