#pragma once

// Reads XML files into XMLNode trees. The text is parsed whole from memory
// and copied into the tree at once; the parser's own document never leaves
// the call.

#include <memory>
#include <string>

#include "tools/XMLNode.h"

namespace ZephraEngine
{
class FileTextual;
}

namespace GameTools
{

class XMLParser
{
public:
    XMLParser() = default;
    virtual ~XMLParser() = default;

    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Clears root, then parses the file through the file manager (loose
    // file, then packs). The file's FileError passes out unchanged.
    void ParseFile(const std::string& path, std::unique_ptr<XMLNode<char>>& root);
    // The same, but from disk only (never from a pack).
    void ParseFileBuffered(const std::wstring& path, std::unique_ptr<XMLNode<char>>& root);
    void ParseFileBuffered(const std::wstring& path, std::unique_ptr<XMLNode<wchar_t>>& root);
    // Parses the whole file from its first byte, whatever the text stream
    // has read. The first top-level element becomes root when root is empty,
    // every other one a child of root. A document without an element leaves
    // root as it is; a malformed one throws FileError and adds nothing.
    void Parse(ZephraEngine::FileTextual& file, std::unique_ptr<XMLNode<char>>& root);
    void Parse(ZephraEngine::FileTextual& file, std::unique_ptr<XMLNode<wchar_t>>& root);
};

} // namespace GameTools
