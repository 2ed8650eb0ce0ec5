#pragma once

// Content files of a hidden-object search, as XML text: the texts file and
// generated items files, shared by the tests, the benchmark and the fuzz
// seeds.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport
{

// A texts file: each key's "/" parts become nested elements, the text its
// first attribute.
std::string TextsXml(const std::vector<std::pair<std::string, std::string>>& texts);
// groups x items item nodes, round by round: item "g<i>_<j>" in group
// "g<i>" with a hint position; the first item of a group sets its colour.
std::string ItemsXml(std::size_t groups, std::size_t itemsPerGroup);

} // namespace TestSupport
