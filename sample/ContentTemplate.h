#pragma once

// The sample's XML and Lua are written from templates in sample/content:
// ${name} takes a value, ${#rows}...${/rows} repeats once per row with that
// row's values. Every placeholder must have a value and every value a
// placeholder, so a layout table and its templates cannot drift apart
// unnoticed.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace SampleContent
{

class ContentTemplate
{
public:
    using Values = std::map<std::string, std::string>;
    using Sections = std::map<std::string, std::vector<Values>>;

    // Reads file whole; throws std::runtime_error when it cannot.
    explicit ContentTemplate(std::filesystem::path file);
    // One of the sample's own, by its path below sample/content.
    static ContentTemplate Sample(const std::filesystem::path& name);
    // Rows for a section, each with its ${index} from 0.
    static std::vector<Values> Numbered(std::size_t count);

    // The text filled. Throws std::runtime_error naming the file and the
    // placeholder when one has no value, a value or section is not used, or
    // a section is not closed. Sections do not nest.
    std::string Fill(const Values& values = {}, const Sections& sections = {}) const;

private:
    std::string Expand(std::string_view text, const Values& values, const Sections* sections,
                       const std::string& where) const;
    [[noreturn]] void Fail(const std::string& what) const;

    std::filesystem::path m_file;
    std::string m_text;
};

} // namespace SampleContent
