#pragma once

// What the tools' own readers share with XMLParser when they walk pugixml's
// document instead of building a node tree: the same load, error texts and
// UTF-8 to wide conversion.

#include <string>

#include <pugixml.hpp>

namespace ZephraEngine
{
class FileTextual;
}

namespace GameTools
{

// Loads the whole file from its first byte, whatever the text stream has
// read. False when the document holds no element; a malformed one throws
// FileError.
bool LoadDocument(ZephraEngine::FileTextual& file, pugi::xml_document& document);
// UTF-8 to wide characters as pugi::as_wide decodes it; appends to out.
void AppendWide(const char* text, std::wstring& out);

} // namespace GameTools
