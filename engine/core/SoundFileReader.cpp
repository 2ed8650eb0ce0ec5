/*
 * Holds a sound file's names and format fields and opens or closes its file through the file
 * manager for the decoding subclasses.
 */
#include "engine/core/SoundFileReader.h"

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/StringUtils.h"

namespace ZephraEngine
{

SoundFileReader::SoundFileReader(const std::string& fileName)
    : m_fileName(fileName), m_openName(fileName)
{
}

SoundFileReader::~SoundFileReader()
{
    CloseFile();
}

void SoundFileReader::OpenFile()
{
    // Without a file manager the open fails the same way as a missing file.
    if (!FileManager::instance)
    {
        throw FileError(L"Failed to open '" + NarrowToWide(m_openName) + L"' file");
    }
    m_file = FileManager::instance->OpenRead(m_openName, kCacheLimit);
}

void SoundFileReader::CloseFile()
{
    m_file.reset();
}

} // namespace ZephraEngine
