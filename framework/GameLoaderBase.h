#pragma once

// The start-up object of the game program: locale, identity, registry,
// distributor; one running instance; the game's creation, main loop and
// shut-down under the crash guard, ended by SIGTERM, SIGINT or SIGHUP as by
// Quit; a message box for an error that reaches it, over a hidden game
// window. Exit statuses: 0 after a normal run or when another instance runs, 1
// after an error was shown, 2 after a crash report.

#include <cstdint>
#include <string>

#include "compat/win32/Win32Types.h"
#include "framework/GameIdentity.h"

namespace GameFramework
{

class GameBase;

class GameLoaderBase
{
public:
    static constexpr int kStatusNormal = 0;
    static constexpr int kStatusError = 1;
    static constexpr int kStatusCrash = 2;
    // Registry hives by number, as the loader asks for them.
    static constexpr int kHiveCurrentUser = 2;
    static constexpr int kHiveLocalMachine = 3;

    // Never fails: every lookup has a default.
    GameLoaderBase(const std::wstring& maker, const std::wstring& title, HINSTANCE instance,
                   HINSTANCE previousInstance, const std::string& commandLine,
                   std::int32_t showCommand);
    // Neither deletes the game nor closes the mutex: Shutdown does.
    virtual ~GameLoaderBase();

    GameLoaderBase(const GameLoaderBase&) = delete;
    GameLoaderBase& operator=(const GameLoaderBase&) = delete;

    // The whole run under the crash guard; the exit status.
    virtual int Run();
    // Creates the game from MakeIdentity, stores it as the game, returns it.
    virtual GameBase* CreateGame() = 0;
    virtual void Shutdown();
    // Ticks the game until "exit" is triggered (or not registered).
    virtual void MainLoop();
    // True after create, loop and shut-down; false when another instance
    // runs (status 0) or an error was shown (status 1).
    virtual bool GuardedRun();

    GameIdentity MakeIdentity() const;
    const std::wstring& GetMaker() const { return m_maker; }
    const std::wstring& GetTitle() const { return m_title; }
    std::int32_t GetVersion() const { return m_version; }
    const std::wstring& GetRegistryKey() const { return m_registryKey; }
    const std::wstring& GetInstallFolder() const { return m_installFolder; }
    const std::string& GetDistributor() const { return m_distributor; }
    std::uint32_t GetRestoreMessage() const { return m_restoreMessage; }
    GameBase* GetGame() const { return m_game; }
    // <application data>\<maker>\<title>\<distributor>\error_report.txt
    std::wstring GetCrashReportPath() const;

    // One string value of a hive; false for a missing key or value, another
    // type, or a value of 8192 bytes or more.
    static bool ReadRegistryText(int hive, const std::wstring& key, const std::wstring& name,
                                 std::wstring& value);
    // The name attribute of <distributor> in the document (as its root or a
    // child of the root), lower-cased, letters a to z only; "default" when
    // the file, the element or any letter is missing.
    static std::string ReadDistributor(const std::wstring& path);
    // Title trimmed and lower-cased: the stem of the instance names.
    static std::wstring InstanceBaseName(const std::wstring& title);

protected:
    // Shows an error in a message box captioned "Fatal Error".
    virtual void ShowError(const std::wstring& text);

    HINSTANCE m_instance = nullptr;
    HINSTANCE m_previousInstance = nullptr;
    std::string m_commandLine;
    std::int32_t m_showCommand = 0;
    HANDLE m_mutex = nullptr;
    std::uint32_t m_restoreMessage = 0;
    std::wstring m_maker;
    std::wstring m_title;
    std::int32_t m_version = 1;
    std::wstring m_registryKey;
    std::wstring m_installFolder;
    std::string m_distributor = "default";
    GameBase* m_game = nullptr;

private:
    int m_guardedStatus = kStatusNormal;
};

} // namespace GameFramework
