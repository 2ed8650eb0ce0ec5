#pragma once

// A minigame's own XML file (its configuration or layout), read whole when
// the game starts. Every fault aborts the quest naming the game, the kind of
// file and the file, so the content's author knows which file to mend.

#include <memory>
#include <string>
#include <string_view>

#include "tools/XMLNode.h"

namespace TheGame
{

class MiniGameConfigFile
{
public:
    // Aborts when the file cannot be read or has no root element. kind is
    // how the messages call the file ("configuration", "layout").
    MiniGameConfigFile(const std::string& game, std::wstring_view kind, std::string file);
    ~MiniGameConfigFile();

    MiniGameConfigFile(const MiniGameConfigFile&) = delete;
    MiniGameConfigFile& operator=(const MiniGameConfigFile&) = delete;

    GameTools::XMLNode<char>& Root() const { return *m_root; }
    // Aborts with a reader's fault text unless it is empty.
    void Check(const std::wstring& fault) const;
    [[noreturn]] void Fault(const std::wstring& fault) const;

private:
    std::wstring m_game;
    std::wstring m_kind;
    std::string m_file;
    std::unique_ptr<GameTools::XMLNode<char>> m_root;
};

} // namespace TheGame
