#pragma once

// Registry reads. A key is a text file: the key path "A\B\C" of a hive is
// win32-registry/A/B/C.ini under that hive's folder, one value per line as
// Name=text (a string value) or Name=dword:<8 hex digits> (a number). Value
// names compare without regard to ASCII case, as on Windows; the first line
// of a name wins. Hives: local machine is the first folder of
// $XDG_CONFIG_DIRS (default /etc/xdg), current user is $XDG_CONFIG_HOME
// (default ~/.config); the other hives hold no keys.

#include "compat/win32/Win32Types.h"

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u));
inline const HKEY HKEY_CURRENT_CONFIG =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000005u));

constexpr REGSAM KEY_READ = 0x20019;

constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

// Opens a key for reading: ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when the
// key does not exist (or its path is not a plain relative path).
LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM desired, HKEY* result);
// Reads one value. A string's size counts wchar_t units and the terminating
// zero in bytes. ERROR_MORE_DATA (data left alone, size set) when dataSize
// is too small; ERROR_FILE_NOT_FOUND for a missing value.
LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* dataSize);
LONG RegCloseKey(HKEY key);
