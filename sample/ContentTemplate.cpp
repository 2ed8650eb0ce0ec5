/*
 * Reads a template file whole and fills its placeholders. Fill runs Expand once on the whole text
 * with the top-level values and sections. Each section body is expanded again once per row, with
 * no sections allowed, which is why sections cannot nest. Every problem throws through Fail with
 * the file's path in front.
 */
#include "sample/ContentTemplate.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace SampleContent
{

ContentTemplate::ContentTemplate(std::filesystem::path file) : m_file(std::move(file))
{
    std::ifstream in(m_file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + m_file.string());
    std::ostringstream text;
    text << in.rdbuf();
    m_text = text.str();
}

ContentTemplate ContentTemplate::Sample(const std::filesystem::path& name)
{
    return ContentTemplate(std::filesystem::path(QM_SAMPLE_TEMPLATES) / name);
}

std::vector<ContentTemplate::Values> ContentTemplate::Numbered(std::size_t count)
{
    std::vector<Values> rows;
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back({{"index", std::to_string(i)}});
    return rows;
}

std::string ContentTemplate::Fill(const Values& values, const Sections& sections) const
{
    return Expand(m_text, values, &sections, "");
}

std::string ContentTemplate::Expand(std::string_view text, const Values& values,
                                    const Sections* sections, const std::string& where) const
{
    std::string out;
    std::set<std::string> used;
    std::set<std::string> usedSections;
    std::size_t at = 0;
    // Text between placeholders is copied as it stands; at marks the first character not yet
    // copied.
    for (std::size_t open = text.find("${"); open != std::string_view::npos;
         open = text.find("${", at))
    {
        out.append(text, at, open - at);
        // The first } after ${ ends the name, so a name cannot contain a }.
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos)
            Fail("a ${ is not closed" + where);
        const std::string name(text.substr(open + 2, close - open - 2));
        at = close + 1;
        // For "${#rows}A${x}${/rows}" with rows {x: 1} and {x: 2}, the output is "A1A2".
        if (name.starts_with('#'))
        {
            const std::string section = name.substr(1);
            // A null sections pointer marks a section body being expanded, so a ${# found there is
            // an error, not a nested section.
            if (sections == nullptr)
                Fail("${#" + section + "} inside a section" + where);
            const std::string end = "${/" + section + "}";
            // The first matching close tag after the open is the one taken.
            const std::size_t stop = text.find(end, at);
            if (stop == std::string_view::npos)
                Fail("${#" + section + "} is not closed by " + end);
            const auto rows = sections->find(section);
            if (rows == sections->end())
                Fail("no rows for ${#" + section + "}");
            usedSections.insert(section);
            for (const Values& row : rows->second)
                out += Expand(text.substr(at, stop - at), row, nullptr, " in ${#" + section + "}");
            // Expansion resumes just past the close tag.
            at = stop + end.size();
        }
        else if (name.starts_with('/'))
            Fail("${" + name + "} closes no section" + where);
        else
        {
            const auto value = values.find(name);
            if (value == values.end())
                Fail("no value for ${" + name + "}" + where);
            used.insert(name);
            out += value->second;
        }
    }
    out.append(text, at);
    // The check runs after the whole text, so a value may appear many times but must appear at
    // least once.
    for (const auto& [name, value] : values)
        if (!used.contains(name))
            Fail("the value for ${" + name + "} is not used" + where);
    // Unused rows are checked only at the top level, because sections is null inside a body.
    if (sections != nullptr)
        for (const auto& [name, rows] : *sections)
            if (!usedSections.contains(name))
                Fail("the rows for ${#" + name + "} are not used");
    return out;
}

void ContentTemplate::Fail(const std::string& what) const
{
    throw std::runtime_error(m_file.string() + ": " + what);
}

} // namespace SampleContent
