#pragma once

// Private to compat/win32: the folder for per-user instance files (the
// restore channel's socket, the named mutexes' lock files).

#include <string>

namespace compat::detail
{

// $XDG_RUNTIME_DIR when it is a folder of this user closed to others, else a
// 0700 folder of ours in the application data folder. "" when neither can be
// used; problem then says why (it also notes an unusable $XDG_RUNTIME_DIR
// that was passed over).
std::string PrivateRuntimeFolder(std::string& problem);

// FNV-1a of the bytes: short, stable file names for instance names.
unsigned long long InstanceNameHash(const std::string& text);

} // namespace compat::detail
