#pragma once

// The boundary between engine paths ("\" separators, wide text) and native
// Linux paths. Every file the engine opens goes through NativePath.

#include <cstdio>
#include <string>

namespace compat
{

// Turns an engine path into a native one: "\" becomes "/", text is UTF-8.
std::string NativePath(const std::wstring& enginePath);

// The process's current folder as an engine path (no trailing separator).
std::wstring CurrentDirectory();

// fopen over NativePath; nullptr on failure, as fopen.
std::FILE* OpenFile(const std::wstring& enginePath, const char* mode);

} // namespace compat
