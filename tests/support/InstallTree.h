#pragma once

// An installation for the game loader in a temporary folder: the program
// folder with its data, and the registry's machine and user roots. The
// environment points at them while the object lives.

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"

namespace TestSupport
{

class InstallTree
{
public:
    // Sets XDG_CONFIG_DIRS (machine), XDG_CONFIG_HOME (user), XDG_DATA_HOME
    // and XDG_RUNTIME_DIR into the folder, and the program's path to
    // <folder>/program/game.
    InstallTree();
    ~InstallTree();

    InstallTree(const InstallTree&) = delete;
    InstallTree& operator=(const InstallTree&) = delete;

    enum class Hive
    {
        Machine,
        User,
    };
    // Adds Name=text lines to the key file of key (with "\" separators).
    void SetRegistryValue(Hive hive, const std::string& key, const std::string& name,
                          const std::string& text);
    // Writes bytes below the program folder ("data/pack0.pak").
    void WriteProgramFile(const std::string& relative, const std::string& bytes);

    std::filesystem::path ProgramFolder() const;
    std::filesystem::path DataHome() const;
    const TempDir& Folder() const { return m_folder; }

private:
    TempDir m_folder;
    std::unique_ptr<ScopedEnvironment> m_machine;
    std::unique_ptr<ScopedEnvironment> m_user;
    std::unique_ptr<ScopedEnvironment> m_data;
    std::unique_ptr<ScopedEnvironment> m_runtime;
};

} // namespace TestSupport
