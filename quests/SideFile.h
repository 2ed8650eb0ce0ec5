#pragma once

// The saved game's files without an engine header, written through the
// crash-safe replace path and read whole before anything is applied. A
// FileError is logged once, naming the file, and answered false; inside an
// open save batch the batch then fails.

#include <functional>
#include <string>

namespace ZephraEngine
{
class FileBinary;
}

namespace VovizUrozez
{

// Files up to this size are read into memory at once; larger ones piece by
// piece, so a huge file costs no huge allocation.
inline constexpr unsigned kSideFileCacheLimit = 16u << 20;

// Logs "Cannot save <what> to '<path>': <reason>" on failure.
bool SaveSideFile(const std::wstring& path, const std::wstring& what,
                  const std::function<void(ZephraEngine::FileBinary&)>& writeBody);
// readBody parses into scratch and throws FileError for a damaged file.
// Logs "Cannot load <what> from '<path>': <reason>" on failure, a missing
// file included unless missingIsQuiet (the usual first run: false, no line).
bool ReadSideFile(const std::wstring& path, const std::wstring& what,
                  const std::function<void(ZephraEngine::FileBinary&)>& readBody,
                  bool missingIsQuiet = false);

// As ReadSideFile, but silent: for a caller that only compares, any
// failure is an answer, not an error.
bool TryReadSideFile(const std::wstring& path,
                     const std::function<void(ZephraEngine::FileBinary&)>& readBody);

} // namespace VovizUrozez
