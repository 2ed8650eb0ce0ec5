#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "compat/win32/Unicode.h"
#include "compat/win32/WindowSystemLocal.h"

// Registered messages and their broadcasts between processes. Each name has a
// datagram socket in the abstract namespace of the user (no file to clean up;
// it goes with the process). The first process to register a name receives;
// a broadcast from a later process is a datagram to it, accepted only from the
// same user.

namespace compat
{
namespace
{

struct RegisteredMessage
{
    std::wstring name;
    UINT number = 0;
    int socket = -1;
    sockaddr_un address{};
    socklen_t addressLength = 0;
};

std::vector<RegisteredMessage>& Registered()
{
    static std::vector<RegisteredMessage> messages;
    return messages;
}

std::uint64_t Hash(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text)
    {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

void MakeAddress(RegisteredMessage& message)
{
    const std::string name = WideToUtf8(message.name);
    char text[96];
    const int length =
        std::snprintf(text, sizeof(text), "quillmora-%u-%016llx", static_cast<unsigned>(getuid()),
                      static_cast<unsigned long long>(Hash(name)));
    message.address.sun_family = AF_UNIX;
    message.address.sun_path[0] = '\0';
    std::memcpy(message.address.sun_path + 1, text, static_cast<std::size_t>(length));
    message.addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                                   static_cast<std::size_t>(length));
}

void Listen(RegisteredMessage& message)
{
    const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
    {
        return;
    }
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0 ||
        bind(fd, reinterpret_cast<const sockaddr*>(&message.address), message.addressLength) != 0)
    {
        // Another instance already listens under this name.
        close(fd);
        return;
    }
    message.socket = fd;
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

} // namespace

namespace detail
{

void PollRegisteredMessages()
{
    for (const RegisteredMessage& message : Registered())
    {
        if (message.socket < 0)
        {
            continue;
        }
        bool fromThisUser = false;
        while (ReceiveOne(message.socket, fromThisUser))
        {
            if (!fromThisUser)
            {
                continue;
            }
            UINT number = message.number;
            ForEachTopLevelWindow([](HWND window, void* context)
                                  { PostMessageW(window, *static_cast<UINT*>(context), 0, 0); },
                                  &number);
        }
    }
}

bool BroadcastRegisteredMessage(UINT number)
{
    for (const RegisteredMessage& message : Registered())
    {
        if (message.number != number)
        {
            continue;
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
    auto& registered = compat::Registered();
    for (const RegisteredMessage& message : registered)
    {
        if (message.name == key)
        {
            return message.number;
        }
    }
    RegisteredMessage message;
    message.name = key;
    message.number = static_cast<UINT>(0xC000 + registered.size());
    compat::MakeAddress(message);
    compat::Listen(message);
    registered.push_back(message);
    return message.number;
}
