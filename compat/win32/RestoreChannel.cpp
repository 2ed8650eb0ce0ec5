#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "compat/win32/FileSystem.h"
#include "compat/win32/RuntimeFolder.h"
#include "compat/win32/Unicode.h"
#include "compat/win32/WindowSystemLocal.h"

// Registered messages and their broadcasts between processes. Only instance
// messages (names ending in "Restore", the single-instance request) cross
// processes; any other registered message reaches this process's own
// windows. An instance message has a datagram socket file in a folder only
// this user can enter: $XDG_RUNTIME_DIR, else a 0700 folder of ours in the
// application data folder. The first process to pump messages for a name
// binds it and receives; a broadcast from a later process is a datagram to
// it, accepted only from the same user. A socket file left by a crashed
// instance (nobody answers on it) is replaced.

namespace compat
{
namespace
{

struct RegisteredMessage
{
    std::wstring name;
    UINT number = 0;
    bool crossProcess = false;
    bool listenTried = false;
    bool addressMade = false;
    int socket = -1;
    sockaddr_un address{};
    socklen_t addressLength = 0;
    // The socket file this process bound, so only that file is removed.
    pid_t owner = 0;
    dev_t device = 0;
    ino_t inode = 0;
};

std::string PathOf(const RegisteredMessage& message)
{
    return message.address.sun_path;
}

class Registry
{
public:
    ~Registry()
    {
        for (RegisteredMessage& message : messages)
        {
            if (message.socket < 0)
            {
                continue;
            }
            close(message.socket);
            struct stat info
            {
            };
            const std::string path = PathOf(message);
            if (message.owner == getpid() && lstat(path.c_str(), &info) == 0 &&
                info.st_dev == message.device && info.st_ino == message.inode)
            {
                unlink(path.c_str());
            }
        }
    }

    std::vector<RegisteredMessage> messages;
};

Registry& Registered()
{
    static Registry registry;
    return registry;
}

void Report(const RegisteredMessage& message, const std::string& problem)
{
    std::fprintf(stderr, "Registered message \"%s\": %s\n", WideToUtf8(message.name).c_str(),
                 problem.c_str());
    std::fflush(stderr);
}

// The folder of the socket files, or "" (reported) when there is no folder
// that only this user can enter.
std::string RuntimeFolder(const RegisteredMessage& message)
{
    std::string problem;
    const std::string folder = detail::PrivateRuntimeFolder(problem);
    if (!problem.empty())
    {
        Report(message, problem);
    }
    return folder;
}

// False (reported) when the message has no usable socket address.
bool MakeAddress(RegisteredMessage& message)
{
    if (message.addressMade)
    {
        return message.addressLength != 0;
    }
    message.addressMade = true;
    const std::string folder = RuntimeFolder(message);
    if (folder.empty())
    {
        return false;
    }
    char name[64];
    std::snprintf(name, sizeof(name), "/quillmora-%016llx.sock",
                  detail::InstanceNameHash(WideToUtf8(message.name)));
    const std::string path = folder + name;
    if (path.size() >= sizeof(message.address.sun_path))
    {
        Report(message, "the socket path " + path + " is too long");
        return false;
    }
    message.address.sun_family = AF_UNIX;
    std::memcpy(message.address.sun_path, path.c_str(), path.size() + 1);
    message.addressLength =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
}

enum class Occupant
{
    Stale, // a socket nobody receives on, left by a crashed instance
    Listener,
    Other,
};

Occupant OccupantOf(const RegisteredMessage& message)
{
    struct stat info
    {
    };
    if (lstat(PathOf(message).c_str(), &info) != 0 || !S_ISSOCK(info.st_mode))
    {
        return Occupant::Other;
    }
    const int probe = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
    {
        return Occupant::Other;
    }
    const bool answered = connect(probe, reinterpret_cast<const sockaddr*>(&message.address),
                                  message.addressLength) == 0;
    const int error = errno;
    close(probe);
    return answered ? Occupant::Listener
                    : (error == ECONNREFUSED ? Occupant::Stale : Occupant::Other);
}

void Listen(RegisteredMessage& message)
{
    message.listenTried = true;
    if (!MakeAddress(message))
    {
        return;
    }
    const std::string path = PathOf(message);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            Report(message, std::string("no socket: ") + std::strerror(errno));
            return;
        }
        const int on = 1;
        if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) == 0 &&
            bind(fd, reinterpret_cast<const sockaddr*>(&message.address), message.addressLength) ==
                0)
        {
            struct stat info
            {
            };
            if (lstat(path.c_str(), &info) == 0)
            {
                message.device = info.st_dev;
                message.inode = info.st_ino;
            }
            message.owner = getpid();
            message.socket = fd;
            return;
        }
        const int error = errno;
        close(fd);
        const Occupant occupant = error == EADDRINUSE ? OccupantOf(message) : Occupant::Other;
        if (occupant == Occupant::Stale && attempt == 0 && unlink(path.c_str()) == 0)
        {
            continue;
        }
        Report(message, occupant == Occupant::Listener
                            ? path + " is bound by another process; restore requests go there"
                            : "cannot listen at " + path + ": " + std::strerror(error));
        return;
    }
}

// True for one datagram sent by a process of this user.
bool ReceiveOne(int fd, bool& fromThisUser)
{
    char data[16];
    iovec part{data, sizeof(data)};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{};
    header.msg_iov = &part;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    if (recvmsg(fd, &header, MSG_DONTWAIT) < 0)
    {
        return false;
    }
    fromThisUser = false;
    for (cmsghdr* item = CMSG_FIRSTHDR(&header); item != nullptr; item = CMSG_NXTHDR(&header, item))
    {
        if (item->cmsg_level == SOL_SOCKET && item->cmsg_type == SCM_CREDENTIALS)
        {
            ucred credentials{};
            std::memcpy(&credentials, CMSG_DATA(item), sizeof(credentials));
            fromThisUser = credentials.uid == getuid();
        }
    }
    return true;
}

void PostToTopLevelWindows(UINT number)
{
    detail::ForEachTopLevelWindow([](HWND window, void* context)
                                  { PostMessageW(window, *static_cast<UINT*>(context), 0, 0); },
                                  &number);
}

} // namespace

namespace detail
{

void PollRegisteredMessages()
{
    for (RegisteredMessage& message : Registered().messages)
    {
        if (!message.crossProcess)
        {
            continue;
        }
        // Only a process that pumps messages receives them, so a second
        // instance, which broadcasts and ends, never binds the name.
        if (!message.listenTried)
        {
            Listen(message);
        }
        if (message.socket < 0)
        {
            continue;
        }
        bool fromThisUser = false;
        while (ReceiveOne(message.socket, fromThisUser))
        {
            if (fromThisUser)
            {
                PostToTopLevelWindows(message.number);
            }
        }
    }
}

bool BroadcastRegisteredMessage(UINT number)
{
    for (RegisteredMessage& message : Registered().messages)
    {
        if (message.number != number)
        {
            continue;
        }
        if (!message.crossProcess)
        {
            PostToTopLevelWindows(number);
            return true;
        }
        // Without a channel nobody can listen, so there is nobody to tell.
        if (!MakeAddress(message))
        {
            return true;
        }
        const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
        {
            return false;
        }
        // Nobody listening is not a failure: no other instance runs.
        sendto(fd, "R", 1, MSG_DONTWAIT | MSG_NOSIGNAL,
               reinterpret_cast<const sockaddr*>(&message.address), message.addressLength);
        close(fd);
        return true;
    }
    return false;
}

} // namespace detail

} // namespace compat

UINT RegisterClipboardFormatW(LPCWSTR name)
{
    using compat::RegisteredMessage;
    if (name == nullptr || *name == 0)
    {
        return 0;
    }
    std::wstring key = name;
    for (wchar_t& c : key)
    {
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    }
    auto& registered = compat::Registered().messages;
    for (const RegisteredMessage& message : registered)
    {
        if (message.name == key)
        {
            return message.number;
        }
    }
    const std::wstring suffix = L"restore";
    RegisteredMessage message;
    message.name = key;
    message.number = static_cast<UINT>(0xC000 + registered.size());
    message.crossProcess = key.size() >= suffix.size() &&
                           key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0;
    registered.push_back(message);
    return message.number;
}
