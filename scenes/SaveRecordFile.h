#pragma once

// A headed record file written through the crash-safe path (temporary file,
// then rename). A FileError is logged as "Cannot save <what> to '<path>':
// <reason>" and answered false; the previous file stays as it was.

#include <cstdint>
#include <functional>
#include <string>

namespace ZephraEngine
{
class FileBinary;
}

namespace SceneTools
{

bool SaveRecordFile(const std::string& magic, std::int32_t version, const std::wstring& path,
                    const std::wstring& what,
                    const std::function<void(ZephraEngine::FileBinary&)>& writeBody);

} // namespace SceneTools
