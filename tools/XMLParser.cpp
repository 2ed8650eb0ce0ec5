#include "tools/XMLParser.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include <pugixml.hpp>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringUtils.h"
#include "tools/XMLParserLocal.h"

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

} // namespace

// A sequence of two to four bytes is taken by its lead byte and continuation
// bytes alone (no check for overlong forms or surrogates); a byte that starts
// no complete sequence is skipped. out keeps its storage between calls.
void AppendWide(const char* text, std::wstring& out)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    const std::size_t size = std::strlen(text);
    const std::size_t start = out.size();
    // Never more characters than bytes.
    out.resize(start + size);
    wchar_t* written = out.data() + start;
    const auto continuation = [bytes](std::size_t at) { return (bytes[at] & 0xC0) == 0x80; };
    std::size_t i = 0;
    while (i < size)
    {
        const std::uint32_t lead = bytes[i];
        const std::size_t left = size - i;
        if (lead < 0x80)
        {
            *written++ = static_cast<wchar_t>(lead);
            i += 1;
        }
        else if (lead - 0xC0 < 0x20 && left >= 2 && continuation(i + 1))
        {
            *written++ = static_cast<wchar_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
        }
        else if (lead - 0xE0 < 0x10 && left >= 3 && continuation(i + 1) && continuation(i + 2))
        {
            *written++ = static_cast<wchar_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) |
                                              (bytes[i + 2] & 0x3F));
            i += 3;
        }
        else if (lead - 0xF0 < 0x08 && left >= 4 && continuation(i + 1) && continuation(i + 2) &&
                 continuation(i + 3))
        {
            *written++ =
                static_cast<wchar_t>(((lead & 0x07) << 18) | ((bytes[i + 1] & 0x3F) << 12) |
                                     ((bytes[i + 2] & 0x3F) << 6) | (bytes[i + 3] & 0x3F));
            i += 4;
        }
        else
        {
            i += 1;
        }
    }
    out.resize(static_cast<std::size_t>(written - out.data()));
}

namespace
{

// The attributes of the node being copied, gathered once so the node's
// list is reserved at its final size.
struct AttributeScratch
{
    std::vector<const char*> names;
    std::vector<const char*> values;
};

// The nodes' own copies: narrow text as it is, wide text widened into
// storage kept from node to node.
struct NarrowText
{
    const char* operator()(const char* text) { return text; }
};

struct WideText
{
    std::wstring text;
    // A node's attribute values one after another, each with its zero.
    std::wstring values;
    std::vector<std::size_t> starts;
    std::vector<const wchar_t*> pointers;

    const wchar_t* operator()(const char* source)
    {
        text.clear();
        AppendWide(source, text);
        return text.c_str();
    }
};

// The attribute values in the node's character type.
const char* const* ValuesOf(const AttributeScratch& attributes, NarrowText&)
{
    return attributes.values.data();
}

const wchar_t* const* ValuesOf(const AttributeScratch& attributes, WideText& widen)
{
    widen.values.clear();
    widen.starts.clear();
    for (const char* value : attributes.values)
    {
        widen.starts.push_back(widen.values.size());
        AppendWide(value, widen.values);
        widen.values.push_back(L'\0');
    }
    // Pointers only once the values stopped growing.
    widen.pointers.clear();
    for (std::size_t start : widen.starts)
        widen.pointers.push_back(widen.values.data() + start);
    return widen.pointers.data();
}

template <typename T, typename Convert>
XMLNode<T>* MakeNode(const pugi::xml_node& source, Convert& convert, AttributeScratch& attributes)
{
    attributes.names.clear();
    attributes.values.clear();
    for (pugi::xml_attribute a = source.first_attribute(); a; a = a.next_attribute())
    {
        attributes.names.push_back(a.name());
        attributes.values.push_back(a.value());
    }
    // Text nodes have no name; every node's text is its first text child.
    const T* text = convert(source.child_value());
    const T* const* values = ValuesOf(attributes, convert);
    XMLNode<T>* node = XMLNode<T>::Create(source.name(), text, attributes.names.data(), values,
                                          attributes.names.size());
    std::size_t children = 0;
    for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling())
        ++children;
    try
    {
        node->Reserve(0, children);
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
    pugi::xml_document document;
    if (!LoadDocument(file, document))
        return;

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

bool LoadDocument(FileTextual& file, pugi::xml_document& document)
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

    const pugi::xml_parse_result result =
        document.load_buffer(bytes, size, pugi::parse_default, pugi::encoding_auto);
    // No element at all (empty, or only whitespace, comments or a
    // declaration): no root and no error.
    if (result.status == pugi::status_no_document_element)
        return false;
    if (result.status != pugi::status_ok)
        throw FileError(L"XML format error in file '" + stream.GetDisplayName() +
                        L"' at position " + std::to_wstring(result.offset) + L": " +
                        ZephraEngine::NarrowToWide(StatusText(result.status)));
    return true;
}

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
