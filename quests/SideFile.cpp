/*
 * Runs a caller's write or read body on a disk stream. The stream comes from the file manager when
 * one exists, and is made directly otherwise. Each call turns a FileError into a false result.
 * SaveSideFile closes the stream inside its try, so a failure while finishing the file counts like
 * a write error. ReadSideFile logs unless a missing file is allowed to be quiet, and
 * TryReadSideFile never logs. Both read paths rely on the body having kept its results in scratch
 * until the whole file has read.
 */
#include "quests/SideFile.h"

#include <memory>

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/SaveBatch.h"
#include "engine/platform/SaveNotice.h"
#include "quests/QuestLog.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::FileManager;

namespace VovizUrozez
{

namespace
{
// Both routes pass kSideFileCacheLimit, so the threshold between reading a file whole and reading
// it piece by piece is the same with or without a file manager.
std::unique_ptr<FileBinary> OpenDisk(bool writeMode, const std::wstring& path)
{
    if (FileManager::instance != nullptr)
        return FileManager::instance->OpenDiskFile(writeMode, path, kSideFileCacheLimit);
    return std::make_unique<FileBinary>(path, writeMode, kSideFileCacheLimit, 0);
}
} // namespace

bool SaveSideFile(const std::wstring& path, const std::wstring& what,
                  const std::function<void(FileBinary&)>& writeBody)
{
    try
    {
        // Leaving this block by an exception discards the new bytes.
        std::unique_ptr<FileBinary> stream = OpenDisk(true, path);
        writeBody(*stream);
        // Close is inside the try: if the file cannot be finished, the FileError lands in the
        // handler below and the call answers false instead of true.
        stream->Close();
        return true;
    }
    catch (const FileError& error)
    {
        // Inside a batch the failed commit names the file once.
        if (!ZephraEngine::SaveBatch::IsOpen())
        {
            QuestError(L"Cannot save " + what + L" to '" + compat::DisplayPath(path) + L"': " +
                       ZephraEngine::SaveNotice::Describe(error));
            // The notice to the player is also given only outside a batch. Inside one, both the
            // log line and the notice are left to the batch's failed commit.
            ZephraEngine::SaveNotice::NotSaved(error);
        }
        return false;
    }
}

bool ReadSideFile(const std::wstring& path, const std::wstring& what,
                  const std::function<void(FileBinary&)>& readBody, bool missingIsQuiet)
{
    try
    {
        std::unique_ptr<FileBinary> stream = OpenDisk(false, path);
        readBody(*stream);
        return true;
    }
    catch (const FileError& error)
    {
        // Asked only after a failure: a load of many files pays no check.
        if (missingIsQuiet && !ZephraEngine::FileExistsOnDisk(path))
            return false;
        QuestError(L"Cannot load " + what + L" from '" + compat::DisplayPath(path) + L"': " +
                   error.GetMessageText());
        return false;
    }
}

// Every FileError gives false without a log line, whether the file is missing or damaged.
bool TryReadSideFile(const std::wstring& path, const std::function<void(FileBinary&)>& readBody)
{
    try
    {
        std::unique_ptr<FileBinary> stream = OpenDisk(false, path);
        readBody(*stream);
        return true;
    }
    catch (const FileError&)
    {
        return false;
    }
}

} // namespace VovizUrozez
