#pragma once

// Named mutexes and the thread's last error. A named mutex is a lock file in
// the user's private runtime folder held with flock: the first holder owns
// it, a later CreateMutexW of the same name (in any process of the user)
// gets a handle and ERROR_ALREADY_EXISTS, and the kernel drops the lock when
// the holder closes it or dies. Nothing ever waits on one.

#include "compat/win32/Win32Types.h"

DWORD GetLastError();
void SetLastError(DWORD error);

// Null on failure (last error set). initialOwner is accepted and ignored:
// only the first holder of a name owns it.
HANDLE CreateMutexW(void* attributes, BOOL initialOwner, LPCWSTR name);
// Closes a handle made by CreateMutexW, releasing its lock.
BOOL CloseHandle(HANDLE handle);
