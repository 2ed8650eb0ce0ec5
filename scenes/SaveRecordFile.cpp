/*
 * Writes one record file: a header built from magic and version opens the stream, the caller's
 * writeBody fills it, then header.Finish runs on the stream. Only a FileError is caught; it yields
 * false, and is logged and passed to SaveNotice here only when no save batch is open. Any other
 * exception leaves the function.
 */
#include "scenes/SaveRecordFile.h"

#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/SaveBatch.h"
#include "engine/platform/SaveNotice.h"
#include "scenes/SceneServices.h"

namespace SceneTools
{

bool SaveRecordFile(const std::string& magic, std::int32_t version, const std::wstring& path,
                    const std::wstring& what,
                    const std::function<void(ZephraEngine::FileBinary&)>& writeBody)
{
    ZephraEngine::FileFormatHeader header(magic, version, false);
    try
    {
        std::unique_ptr<ZephraEngine::FileBinary> stream = header.Open(path, true);
        writeBody(*stream);
        // Finish runs only after writeBody returns, so a throw from the body skips it.
        header.Finish(stream.get());
        return true;
    }
    catch (const ZephraEngine::FileError& error)
    {
        // Inside a batch the failed commit names the file once.
        if (!ZephraEngine::SaveBatch::IsOpen())
        {
            LogSceneError(L"Cannot save " + what + L" to '" + compat::DisplayPath(path) + L"': " +
                          ZephraEngine::SaveNotice::Describe(error));
            ZephraEngine::SaveNotice::NotSaved(error);
        }
        return false;
    }
}

} // namespace SceneTools
