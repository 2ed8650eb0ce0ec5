#pragma once

// Where the extras window puts what it gives the player: a folder of the
// product under the documents folder (the desktop when that fails), and the
// ids the menu's scripts name extras by.

#include <string>

namespace TheGame
{

constexpr const wchar_t* kProductFolderName = L"Quillmora Vostrand Marnith Edition";

// base\<product>\<sub> ("Music", "Concepts", "Wallpaper"), each folder made
// when missing, under the documents folder, else under the desktop; empty
// when both fail.
std::wstring MakeProductFolder(const std::wstring& sub);

// An extras id is 1 to 9 ASCII digits; it becomes part of file names.
bool IsExtrasId(const std::string& id);

} // namespace TheGame
