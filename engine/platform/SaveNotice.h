#pragma once

// The player's saves that fail or come back damaged are logged where that
// happens, and the game goes on with what it has; otherwise nothing on the
// screen would show that progress was lost. So the player is told, once per
// run for each kind, in a box over the game window (and on stderr). A run in
// which progress was not saved ends with the error status.

#include <string>

#include "engine/core/Error.h"

namespace ZephraEngine
{

class SaveNotice
{
public:
    // The error's text with the system's cause after it, for the log line.
    static std::wstring Describe(const FileError& error);
    // Progress could not be written; the last saved files stay.
    static void NotSaved(const FileError& error);
    // A saved file could not be read: text says which and what became of it.
    // While held, the box waits for ShowHeld.
    static void Damaged(const std::wstring& text);
    // The saves are read while the game starts, before any screen the box
    // could be read over: a damaged one is told once the game shows one.
    static void Hold();
    // Ends the hold; a damaged save held is told now.
    static void ShowHeld();
    static bool WasNotSaved();
    static bool WasDamaged();
    // A new run (and tests): nothing told, nothing held.
    static void Reset();
};

} // namespace ZephraEngine
