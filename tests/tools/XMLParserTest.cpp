/*
 * Tests XMLParser end to end: each case writes a file into a temporary engine directory and parses
 * it through the mounted file manager. Shape renders a tree as name(text)[attributes]{children},
 * so each case compares one string. In it, "(null)" marks a null text or value and "()" marks the
 * unnamed children that text runs become. The cases cover encodings, the text-run rule, wide
 * trees, appending to a given root, errors that leave the root null, files found only in packs,
 * files larger than the stream caches, and deep nesting.
 */
#include "tools/XMLParser.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Error.h"
#include "engine/core/FileBinary.h"
#include "engine/core/FileManager.h"
#include "engine/core/FileTextual.h"
#include "engine/core/StringUtils.h"
#include "tests/support/PackWriter.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFileWriter.h"

using namespace GameTools;
using namespace TestSupport;
using ZephraEngine::FileError;

namespace
{

// Null shows as "(null)" so it can be told apart from an empty string.
std::string Narrow(const char* text)
{
    return text != nullptr ? text : "(null)";
}

std::string Narrow(const wchar_t* text)
{
    // Wide text is narrowed before joining, so the expected wide shapes hold UTF-8 bytes.
    return text != nullptr ? ZephraEngine::WideToNarrow(text) : "(null)";
}

// name(text)[attributes]{children}, the lists in their current order.
template <typename T>
std::string Shape(const XMLNode<T>* node)
{
    if (node == nullptr)
        return "null";
    // Text-run children have an empty name and empty text, so they render as "()".
    std::string shape = std::string(node->GetName()) + "(" + Narrow(node->GetText()) + ")";
    if (!node->GetAttributes().empty())
    {
        shape += "[";
        for (const auto* record : node->GetAttributes())
            shape += std::string(record->name) + "=" + Narrow(record->value) + ";";
        shape += "]";
    }
    if (!node->GetChildren().empty())
    {
        shape += "{";
        for (const auto* record : node->GetChildren())
            shape += Shape(record->node) + ";";
        shape += "}";
    }
    return shape;
}

class XMLParserTest : public testing::Test
{
protected:
    // m_files is built from m_dir's path. Members are initialized in declaration order and m_dir
    // is declared first, so the directory exists by then.
    XMLParserTest() : m_files(m_dir.EnginePath(), true) {}

    // The name the file's stream reports, as the error messages give it.
    std::wstring StreamName(const std::string& path)
    {
        // Opens the file through the same file manager the parser uses, with the text cache limit,
        // so the name matches the one the error reports.
        return m_files->OpenRead(path, ZephraEngine::FileManager::kTextCacheLimit)
            ->GetDisplayName();
    }

    TempDir m_dir;
    ScopedLog m_log;
    ScopedFileManager m_files;
    // One parser is reused for every case of a test's loop.
    XMLParser m_parser;
};

} // namespace

TEST_F(XMLParserTest, DocumentsBecomeTreesOfTheTextNodeRule)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* shape;
    };
    // The same UTF-16 text is written little- and big-endian; both must give the same narrow tree,
    // with UTF-16 turned into UTF-8.
    const std::u16string utf16 = u"<a k='\u00e9'>x<b/></a>";
    // In "<c>t</c>" the run t is both c's text and its one unnamed child. Comments and runs of
    // blanks add no child, so the cdata case has four children: the runs text1, text2 and cd, and
    // b. A second top-level element becomes a child of the first, duplicate attributes are both
    // kept in order, and a file with no element leaves the root null.
    const std::vector<Case> cases = {
        {"utf-8", "<a k=\"v\" n=\"1\"><b/><c>t</c></a>", "a()[k=v;n=1;]{b();c(t){();};}"},
        {"utf-8 with mark", MakeTextFile(TextFileEncoding::Utf8, std::string("<a k='\xC3\xA9'/>")),
         "a()[k=\xC3\xA9;]"},
        {"utf-16le", MakeTextFile(TextFileEncoding::Utf16LE, utf16), "a(x)[k=\xC3\xA9;]{();b();}"},
        {"utf-16be", MakeTextFile(TextFileEncoding::Utf16BE, utf16), "a(x)[k=\xC3\xA9;]{();b();}"},
        // Each text run is also an unnamed child with empty text; the first
        // is the element's text.
        {"mixed", "<a k='v'>t1<b/>t2</a>", "a(t1)[k=v;]{();b();();}"},
        {"cdata, comment, blank run", "<a>text1<b/>text2<![CDATA[cd]]> <!-- c --> </a>",
         "a(text1){();b();();();}"},
        {"two top-level elements", "<a><c/></a><b x='1'/>", "a(){c();b()[x=1;];}"},
        {"duplicate attributes", "<a n='1' n='2'/>", "a()[n=1;n=2;]"},
        {"empty", "", "null"},
        {"blank", " \r\n\t ", "null"},
        {"declaration only", "<?xml version=\"1.0\"?>\r\n", "null"},
        {"comment only", "<!-- nothing -->", "null"},
        {"utf-8 mark only", MakeTextFile(TextFileEncoding::Utf8, std::string()), "null"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        // Each case overwrites the same file, and root starts null each time.
        m_dir.WriteFile("doc.xml", testCase.bytes);
        std::unique_ptr<XMLNode<char>> root;
        m_parser.ParseFile("doc.xml", root);
        EXPECT_EQ(testCase.shape, Shape(root.get()));
    }
}

TEST_F(XMLParserTest, ElementChildrenLeaveTheTextRunsOut)
{
    // Six children: the runs t1, t2, cd and t3 and the elements b and c. GetElementChildren keeps
    // only b and c, in document order.
    m_dir.WriteFile("runs.xml", "<a>t1<b/>t2<![CDATA[cd]]><c/>t3</a>");
    std::unique_ptr<XMLNode<char>> root;
    m_parser.ParseFile("runs.xml", root);
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(6u, root->GetChildren().size());
    std::vector<std::string> names;
    for (const XMLNode<char>* child : root->GetElementChildren())
        names.emplace_back(child->GetName());
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), names);
}

TEST_F(XMLParserTest, WideTreesHoldTheSameShapeWithWideValues)
{
    // U+1F600 needs two UTF-16 units in the file and one wide character here.
    m_dir.WriteFile("wide.xml",
                    MakeTextFile(TextFileEncoding::Utf16LE, u"<t k='\U0001F600'>a\u00e9<b/>z</t>"));
    std::unique_ptr<XMLNode<wchar_t>> root;
    // ParseFileBuffered takes a wide path and fills a wchar_t tree.
    m_parser.ParseFileBuffered(L"wide.xml", root);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(std::wstring(L"a\u00e9"), root->GetText());
    EXPECT_EQ(std::wstring(L"\U0001F600"), root->GetAttribute("k"));
    EXPECT_EQ(1u, std::wstring(root->GetAttribute("k")).size());
    EXPECT_EQ("t(a\xC3\xA9)[k=\xF0\x9F\x98\x80;]{();b();();}", Shape(root.get()));
}

TEST_F(XMLParserTest, WideValuesTakeUtf8SequencesByTheirLeadBytes)
{
    // A byte that starts no complete sequence is dropped; overlong forms,
    // surrogates and values past U+10FFFF are decoded as they stand, and a
    // decoded zero ends the value.
    struct Case
    {
        const char* bytes;
        std::wstring wide;
    };
    const std::vector<Case> cases = {
        {"A\xC3\xA9", L"A\u00e9"},
        {"\xE2\x82\xAC|\xF0\x9F\x98\x80", L"\u20ac|\U0001F600"},
        {"\x80x\xBF", L"x"},
        {"\xE2\x82", L""},
        {"\xE2\x82x", L"x"},
        {"\xF8\x88\x80\x80\x80y", L"y"},
        {"\xC1\xBF", std::wstring(1, wchar_t(0x7F))},
        {"\xED\xA0\x80", std::wstring(1, wchar_t(0xD800))},
        {"\xF4\x90\x80\x80", std::wstring(1, wchar_t(0x110000))},
        {"a\xC0\x80z", L"a"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.bytes);
        // The same bytes go into two attributes and the text, so all three paths must decode them
        // alike.
        m_dir.WriteFile("bytes.xml", std::string("<t k='") + testCase.bytes + "' j='" +
                                         testCase.bytes + "'>" + testCase.bytes + "</t>");
        std::unique_ptr<XMLNode<wchar_t>> root;
        m_parser.ParseFileBuffered(L"bytes.xml", root);
        ASSERT_NE(nullptr, root);
        EXPECT_EQ(testCase.wide, root->GetAttribute("k"));
        EXPECT_EQ(testCase.wide, root->GetAttribute("j"));
        EXPECT_EQ(testCase.wide, root->GetText());
    }
}

TEST_F(XMLParserTest, ParsedNodesChangeAndFreeLikeBuiltOnes)
{
    // Forty attributes, a0 to a39, on one element, so a parsed node holds a list longer than 32
    // entries.
    std::string many = "<m";
    for (int i = 0; i < 40; ++i)
        many += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    many += "/>";
    m_dir.WriteFile("edit.xml", "<a k='v' n='1'>text<b x='y'>inner</b>" + many + "<c/></a>");
    std::unique_ptr<XMLNode<char>> root;
    m_parser.ParseFile("edit.xml", root);
    ASSERT_NE(nullptr, root);
    // Text and attribute changes on parser-built nodes must behave as on nodes built by hand.
    root->SetText("other text");
    root->SetAttribute("k", "replaced", true);
    root->SetAttribute("z", "added", false);
    EXPECT_EQ(std::string("replaced"), root->GetAttribute("k"));
    XMLNode<char>* m = root->GetChild("m");
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(40u, m->GetAttributes().size());
    EXPECT_EQ(std::string("39"), m->GetAttribute("a39"));
    // A child taken out lives on alone, and a copy is independent.
    std::unique_ptr<XMLNode<char>> b(root->GetChild("b"));
    // b is detached before DeepCopy and before root is freed, so b outlives root.reset() and the
    // copy has no b.
    b->AppendChild(nullptr);
    std::unique_ptr<XMLNode<char>> copy = root->DeepCopy();
    root.reset();
    // b keeps its "inner" run as an unnamed child, shown as "()", while its text and its x value
    // are now null.
    b->SetText(nullptr);
    b->SetAttribute("x", nullptr, true);
    EXPECT_EQ("b((null))[x=(null);]{();}", Shape(b.get()));
    EXPECT_EQ(std::string("other text"), copy->GetText());
    EXPECT_EQ(std::string("added"), copy->GetAttribute("z"));
}

TEST_F(XMLParserTest, MalformedFilesGiveTheParserOffsetAndLeaveNoTree)
{
    struct Case
    {
        const char* text;
        const wchar_t* message;
    };
    const std::vector<Case> cases = {
        {"<root><item name='x'", L"at position 19: Error parsing start element tag"},
        {"<a><b></a>", L"at position 8: Start-end tags mismatch"},
        {"<a x=1/>", L"at position 5: Error parsing element attribute"},
        {"<a><!-- x", L"at position 8: Error parsing comment"},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        m_dir.WriteFile("bad.xml", testCase.text);
        // root starts as a placeholder, so the test can see the parser set it to null on failure.
        std::unique_ptr<XMLNode<char>> root = std::make_unique<XMLNode<char>>("old", "");
        try
        {
            m_parser.ParseFile("bad.xml", root);
            ADD_FAILURE() << "no error";
        }
        catch (const FileError& error)
        {
            // The message reads: XML format error in file '<display name>' at position N: reason.
            EXPECT_EQ(L"XML format error in file '" + StreamName("bad.xml") + L"' " +
                          testCase.message,
                      error.GetMessageText());
        }
        EXPECT_EQ(nullptr, root);
    }
}

TEST_F(XMLParserTest, ParseAppendsTopLevelElementsToAGivenRoot)
{
    m_dir.WriteFile("more.xml", "<b/><c/>");
    // Parse, unlike ParseFile from an empty root above, adds every top-level element of the file
    // as a child of the root it is given.
    std::unique_ptr<XMLNode<char>> root = std::make_unique<XMLNode<char>>("a", "");
    auto file = m_files->OpenTextFile("more.xml");
    m_parser.Parse(*file, root);
    EXPECT_EQ("a(){b();c();}", Shape(root.get()));
}

TEST_F(XMLParserTest, ParseReadsFromTheFirstByteWhateverTheStreamHasRead)
{
    m_dir.WriteFile("read.xml", "<a>one</a>\r\n<b/>");
    // The first line is consumed before parsing, yet Parse starts at byte 0, so "a" is the root
    // and "b" its child.
    auto file = m_files->OpenTextFile("read.xml");
    std::string line;
    ASSERT_TRUE(file->ReadLine(line));
    std::unique_ptr<XMLNode<char>> root;
    m_parser.Parse(*file, root);
    EXPECT_EQ("a(one){();b();}", Shape(root.get()));
}

TEST_F(XMLParserTest, BufferedParsingReadsOnlyTheDisk)
{
    m_dir.WriteFile("data/inside.pak", MakePack({{"packed.xml", "<p/>"}}));
    // Remounted so the pack written above is found.
    ScopedFileManager files(m_dir.EnginePath(), true);
    std::unique_ptr<XMLNode<char>> root;
    // ParseFile finds the file inside the pack through the file manager.
    m_parser.ParseFile("data\\packed.xml", root);
    EXPECT_EQ("p()", Shape(root.get()));

    root = std::make_unique<XMLNode<char>>("old", "");
    // ParseFileBuffered reads only from disk, so the packed file is missing: it throws and nulls
    // the root, and the wide overload throws too.
    EXPECT_THROW(m_parser.ParseFileBuffered(L"data\\packed.xml", root), FileError);
    EXPECT_EQ(nullptr, root);
    std::unique_ptr<XMLNode<wchar_t>> wide;
    EXPECT_THROW(m_parser.ParseFileBuffered(L"data\\packed.xml", wide), FileError);
}

TEST_F(XMLParserTest, FilesLargerThanTheStreamCacheAreParsedWhole)
{
    // 3 MiB: over the 2 MiB of the text stream and the 1 MiB of buffered
    // parsing, so neither holds the file in memory.
    std::string text = "<list>";
    // No text between the items, so the root's children are just the items and last, count + 1 in
    // all.
    const std::string item = "<item name='entry' value='0123456789abcdef'/>";
    std::size_t count = 0;
    while (text.size() < 3 * 1024 * 1024)
    {
        text += item;
        ++count;
    }
    text += "<last/></list>";
    m_dir.WriteFile("large.xml", text);

    std::unique_ptr<XMLNode<char>> root;
    m_parser.ParseFile("large.xml", root);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(count + 1, root->GetChildren().size());
    EXPECT_NE(nullptr, root->GetChild("last"));

    std::unique_ptr<XMLNode<wchar_t>> wide;
    m_parser.ParseFileBuffered(L"large.xml", wide);
    ASSERT_NE(nullptr, wide);
    EXPECT_EQ(count + 1, wide->GetChildren().size());
}

TEST_F(XMLParserTest, MissingFilesPassTheFileManagersError)
{
    std::unique_ptr<XMLNode<char>> root = std::make_unique<XMLNode<char>>("old", "");
    // The file manager's FileError passes through, and the root is still set to null.
    EXPECT_THROW(m_parser.ParseFile("missing.xml", root), FileError);
    EXPECT_EQ(nullptr, root);
}

TEST_F(XMLParserTest, DeeplyNestedFilesParseAndFree)
{
    // 200000 levels of d with no text, so each level's first child is the next d.
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<d>";
    for (int i = 0; i < depth; ++i)
        text += "</d>";
    m_dir.WriteFile("deep.xml", text);
    std::unique_ptr<XMLNode<char>> root;
    m_parser.ParseFile("deep.xml", root);
    // Walking first children counts the levels without recursion; the whole chain is freed when
    // root goes out of scope at the end.
    int levels = 0;
    for (const XMLNode<char>* node = root.get(); node != nullptr;
         node = node->GetChildren().empty() ? nullptr : node->GetChildren()[0]->node)
        ++levels;
    EXPECT_EQ(depth, levels);
}
