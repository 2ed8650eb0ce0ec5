/*
 * Writes and reads a scene's state body in a fixed order: name, layers, timers, variables when
 * they are owned, sounds, scene time and play state. Read has to follow Write's order exactly,
 * because each section is read straight after the previous one. Save passes the body to
 * SaveRecordFile together with the magic and version. Load opens the file through
 * FileFormatHeader, reads the body, and turns any FileError into one logged line and false.
 */
#include "scenes/SceneState.h"

#include "compat/win32/FileSystem.h"
#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileFormatHeader.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "scenes/SaveRecordFile.h"
#include "scenes/SceneStateFields.h"

using ZephraEngine::FileBinary;
using ZephraEngine::FileError;
using ZephraEngine::FileFormatHeader;
using ZephraEngine::NarrowToWide;

namespace SceneTools
{

namespace
{

void LogError(const std::wstring& text)
{
    // Before a MessageManager exists, the error is dropped.
    if (ZephraEngine::MessageManager::instance != nullptr)
        ZephraEngine::MessageManager::instance->Error(text);
}

} // namespace

SceneState::SceneState(std::string sceneName, bool hasVariables) : sceneName(std::move(sceneName))
{
    // Without variables, Write and Read both skip that section, so a file has to be read with the
    // same setting it was written with.
    if (hasVariables)
        variables = std::make_unique<SceneVariableManagerState>();
}

SceneState::~SceneState() = default;

void SceneState::Write(FileBinary& stream) const
{
    stream.WriteString(sceneName);
    layers.Write(stream);
    timers.Write(stream);
    if (variables != nullptr)
        variables->Write(stream);
    sounds.Write(stream);
    stream.WriteFloat(sceneTime);
    stream.WriteInt32(playState);
}

void SceneState::Read(FileBinary& stream, const std::wstring& path)
{
    const std::string readName = ReadStateString(stream);
    // A wrong name is only logged; reading goes on with the rest of the body.
    if (readName != sceneName)
        LogError(L"Loading scene state from file '" + compat::DisplayPath(path) +
                 L"' filed: wrong scene name'" + NarrowToWide(readName) + L"', expected - '" +
                 NarrowToWide(sceneName) + L"'");
    layers.Read(stream);
    timers.Read(stream);
    if (variables != nullptr)
        variables->Read(stream);
    sounds.Read(stream);
    // A non-finite scene time reads as 0.
    sceneTime = ReadStateFloat(stream);
    playState = stream.ReadInt32();
}

bool SceneState::Save(const std::wstring& path) const
{
    return SaveRecordFile(kMagic, kVersion, path, L"scene state",
                          [this](FileBinary& stream) { Write(stream); });
}

bool SceneState::Load(const std::wstring& path)
{
    // A partly read tree must never be applied.
    m_filled = false;
    FileFormatHeader header(kMagic, kVersion, false);
    try
    {
        std::unique_ptr<FileBinary> stream = header.Open(path, false);
        Read(*stream, path);
        // When Read throws, fields may already be overwritten; only this flag marks them as
        // usable.
        m_filled = true;
        return true;
    }
    catch (const FileError& error)
    {
        LogError(error.GetMessageText());
        return false;
    }
}

} // namespace SceneTools
