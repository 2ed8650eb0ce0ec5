/*
 * Builds the game's start-up identity and drives its whole run. The constructor reads the version
 * and install folder from the registry, local machine before current user, and then the
 * distributor from an XML file under the install folder. Run wraps GuardedRun in the crash guard.
 * GuardedRun claims a named mutex so only one instance runs, then creates the game, ticks it in
 * MainLoop and shuts it down; a caught error becomes a message box and status 1, and a crash
 * becomes status 2. Shutdown deletes the game and closes the mutex, and it can be called more than
 * once.
 */
#include "framework/GameLoaderBase.h"

#include <cwchar>
#include <exception>
#include <memory>
#include <vector>

#include "compat/dbghelp/CrashGuard.h"
#include "compat/win32/FileSystem.h"
#include "compat/win32/TerminationSignals.h"
#include "compat/win32/Win32Registry.h"
#include "compat/win32/Win32Sync.h"
#include "compat/win32/Win32Window.h"
#include "engine/core/Config.h"
#include "engine/core/Error.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Locale.h"
#include "engine/core/StringUtils.h"
#include "engine/platform/SaveNotice.h"
#include "engine/platform/Window.h"
#include "framework/GameBase.h"
#include "tools/XMLParser.h"

using namespace ZephraEngine;

namespace GameFramework
{
namespace
{

// Upper bound of one registry read, in bytes; the wide buffer below holds this much plus one extra
// character.
constexpr DWORD kRegistryBufferBytes = 8192;

// Maps the loader's hive numbers to system hive handles; 2 and any unlisted number, such as -1 or
// 7, give the current user's hive.
HKEY HiveOf(int hive)
{
    switch (hive)
    {
    case 0:
        return HKEY_CLASSES_ROOT;
    case 1:
        return HKEY_CURRENT_CONFIG;
    case 3:
        return HKEY_LOCAL_MACHINE;
    case 4:
        return HKEY_USERS;
    default:
        return HKEY_CURRENT_USER;
    }
}

// The machine-wide value wins, and the user's hive is asked only when that read fails. If both
// fail, value is left untouched, so callers preset their default.
bool ReadMachineThenUser(const std::wstring& key, const std::wstring& name, std::wstring& value)
{
    return GameLoaderBase::ReadRegistryText(GameLoaderBase::kHiveLocalMachine, key, name, value) ||
           GameLoaderBase::ReadRegistryText(GameLoaderBase::kHiveCurrentUser, key, name, value);
}

} // namespace

GameLoaderBase::GameLoaderBase(const std::wstring& maker, const std::wstring& title,
                               HINSTANCE instance, HINSTANCE previousInstance,
                               const std::string& commandLine, std::int32_t showCommand)
    : m_instance(instance), m_previousInstance(previousInstance), m_commandLine(commandLine),
      m_showCommand(showCommand), m_maker(maker), m_title(title)
{
    SetProcessLocale();
    m_registryKey = L"SOFTWARE\\" + m_maker + L"\\" + m_title;

    // Preset so a missing value yields version 1; wcstol turns "3" into 3 and text without leading
    // digits into 0.
    std::wstring version = L"1";
    ReadMachineThenUser(m_registryKey, L"Version", version);
    m_version = static_cast<std::int32_t>(std::wcstol(version.c_str(), nullptr, 10));

    const std::wstring programFolder = GetExecutableFolder();
    m_installFolder = programFolder;
    // If the pack lies beside the executable, the game runs from its own folder; otherwise the
    // registry's install path, if found, replaces it.
    if (!FileExistsOnDisk(programFolder + L"\\data\\pack0.pak"))
    {
        std::wstring installPath;
        if (ReadMachineThenUser(m_registryKey, L"InstallPath", installPath))
            m_installFolder = installPath;
    }
    // Strips trailing separators but never the last character: a path ending in two backslashes
    // loses both, while a path of a single separator stays as it is.
    while (m_installFolder.size() > 1 &&
           (m_installFolder.back() == L'\\' || m_installFolder.back() == L'/'))
        m_installFolder.pop_back();

    m_distributor = ReadDistributor(m_installFolder + L"\\data\\distributor.xml");
}

GameLoaderBase::~GameLoaderBase() = default;

bool GameLoaderBase::ReadRegistryText(int hive, const std::wstring& key, const std::wstring& name,
                                      std::wstring& value)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HiveOf(hive), key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    // The buffer holds 4097 zero-filled wide characters, but only 8192 bytes are offered to the
    // query, so the last character stays zero and the text is always terminated.
    std::vector<wchar_t> buffer(kRegistryBufferBytes / sizeof(wchar_t) + 1, 0);
    DWORD type = 0;
    DWORD size = kRegistryBufferBytes;
    const LONG result = RegQueryValueExW(opened, name.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(buffer.data()), &size);
    RegCloseKey(opened);
    // Only plain string values count; an expandable string or a number fails like a missing value
    // and leaves value unchanged.
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    value = buffer.data();
    return true;
}

std::string GameLoaderBase::ReadDistributor(const std::wstring& path)
{
    std::string name;
    // Any exception from the file check or the parser discards the name, so the fallback below
    // applies.
    try
    {
        if (FileExistsOnDisk(path))
        {
            std::unique_ptr<GameTools::XMLNode<char>> root;
            GameTools::XMLParser parser;
            parser.ParseFileBuffered(path, root);
            GameTools::XMLNode<char>* element = nullptr;
            if (root != nullptr)
            {
                // Accepts the element either as the document's root or as a direct child of the
                // root.
                element = std::string(root->GetName()) == "distributor"
                              ? root.get()
                              : root->GetChild("distributor");
            }
            const char* attribute = element != nullptr ? element->GetAttribute("name") : nullptr;
            if (attribute != nullptr)
                name = attribute;
        }
    }
    catch (...)
    {
        name.clear();
    }
    // After lower-casing, keeps only the letters a to z: "North-Star 2" gives "northstar", and a
    // name with no letters falls back to "default".
    std::string letters;
    for (char c : LowerCase(name))
    {
        if (c >= 'a' && c <= 'z')
            letters += c;
    }
    return letters.empty() ? "default" : letters;
}

// "  Title " gives "title"; the restore message and mutex names are built from this stem.
std::wstring GameLoaderBase::InstanceBaseName(const std::wstring& title)
{
    return LowerCaseW(TrimW(title));
}

// Copies the loader's fields. restoreMessage is 0 until GuardedRun registers it, and GuardedRun
// calls CreateGame after that, so the game gets the registered number.
GameIdentity GameLoaderBase::MakeIdentity() const
{
    GameIdentity identity;
    identity.maker = m_maker;
    identity.title = m_title;
    identity.version = m_version;
    identity.distributor = m_distributor;
    identity.registryKey = m_registryKey;
    identity.restoreMessage = m_restoreMessage;
    identity.installFolder = m_installFolder;
    return identity;
}

std::wstring GameLoaderBase::GetCrashReportPath() const
{
    return GetAppDataFolder() + L"\\" + m_maker + L"\\" + m_title + L"\\" +
           NarrowToWide(m_distributor) + L"\\error_report.txt";
}

int GameLoaderBase::Run()
{
    // Cleared first, so WasNotSaved below reports only this run.
    SaveNotice::Reset();
    compat::CrashReportSettings settings;
    settings.reportPath = GetCrashReportPath();
    settings.gameVersion = m_version;
    settings.distributor = m_distributor;
    compat::CrashGuard guard(settings);
    // Lives until Run returns, so it covers the whole guarded call.
    const compat::TerminationSignals termination;
    bool completed = false;
    if (!guard.Run([&] { completed = GuardedRun(); }))
    {
        // Memory may be damaged: nothing is saved over the last good files.
        compat::KeepSavedFiles();
        Shutdown();
        return kStatusCrash;
    }
    // GuardedRun returned false, so its stored status is returned: 0 when another instance runs, 1
    // after a shown error.
    if (!completed)
        return m_guardedStatus;
    // The player was told that progress was lost: the run did not end well.
    return SaveNotice::WasNotSaved() ? kStatusError : kStatusNormal;
}

void GameLoaderBase::Shutdown()
{
    // Taken out first, so a shut-down after a crash in the game's
    // destructor does not delete it twice.
    GameBase* game = m_game;
    m_game = nullptr;
    delete game;
    // The handle is also cleared before it is closed, so a repeated Shutdown skips it.
    if (m_mutex != nullptr)
    {
        HANDLE mutex = m_mutex;
        m_mutex = nullptr;
        CloseHandle(mutex);
    }
}

void GameLoaderBase::MainLoop()
{
    while (m_game != nullptr)
    {
        m_game->Tick();
        // m_game is checked again after the tick, and a missing configuration service stops the
        // loop instead of being dereferenced.
        if (m_game == nullptr || Config::instance == nullptr || !Config::instance->GetBool("exit"))
            break;
    }
}

bool GameLoaderBase::GuardedRun()
{
    const std::wstring baseName = InstanceBaseName(m_title);
    // Both names come from the trimmed, lower-cased title, so the same game started twice derives
    // the same mutex and the same message.
    m_restoreMessage = RegisterClipboardFormatW((baseName + L"Restore").c_str());
    // Created owned by this process. If the name already exists, the system opens the existing
    // mutex and reports ERROR_ALREADY_EXISTS.
    m_mutex = CreateMutexW(nullptr, TRUE, (baseName + L"Mutex").c_str());
    if (GetLastError() == static_cast<DWORD>(ERROR_ALREADY_EXISTS))
    {
        // Broadcasts the registered message so the instance already running can respond; this one
        // then ends with status 0 and creates no game.
        PostMessageW(HWND_BROADCAST, m_restoreMessage, 0, 0);
        if (m_mutex != nullptr)
        {
            CloseHandle(m_mutex);
            m_mutex = nullptr;
        }
        m_guardedStatus = kStatusNormal;
        return false;
    }

    std::wstring message;
    try
    {
        CreateGame();
        MainLoop();
        Shutdown();
        // Shutdown runs inside the try, so an error thrown while the game is deleted is shown like
        // any other.
        return true;
    }
    catch (const Error& error)
    {
        // An engine error keeps its own text, a standard exception's narrow text is widened, and
        // anything else gets a fixed message.
        message = error.GetMessageText();
    }
    catch (const std::exception& error)
    {
        message = NarrowToWide(error.what());
    }
    catch (...)
    {
        message = L"Unhandled exception!";
    }
    // A full-screen window would cover the box and keep the focus.
    if (Window::instance != nullptr)
        Window::instance->Hide();
    ShowError(message);
    m_guardedStatus = kStatusError;
    try
    {
        Shutdown();
    }
    catch (...)
    {
        // The error is shown already; a second one in the shut-down adds nothing.
    }
    return false;
}

void GameLoaderBase::ShowError(const std::wstring& text)
{
    ShowErrorMessage(text, L"Fatal Error");
}

} // namespace GameFramework
