/*
 * Walks a content folder and reports what the data names but does not hold. Checker::Run first
 * lists every file and parses every XML file. Read passes then gather the known names: resource
 * entries, texts, sounds, items, scenes expanded with their includes and templates, and levels
 * with their places, close-ups and mini-games. Check passes compare references against those sets,
 * so every read pass must come before the checks that use its set. Each finding is a ContentMiss
 * of file, name and text; they are sorted and repeats dropped. File lookups ignore ASCII case and
 * use backslash paths relative to the root.
 */
#include "sample/ContentLint.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/ContentPath.h"
#include "engine/core/Error.h"
#include "engine/core/StringUtils.h"
#include "engine/resources/ByteReader.h"
#include "engine/resources/ShaderDescriptor.h"
#include "engine/resources/TextureInfoBox.h"
#include "game/ContentNames.h"

namespace SampleContent
{
namespace
{

// Only ASCII letters change; other bytes, UTF-8 ones included, stay as they are. The lower-cased
// sets are built with this same function.
std::string Lower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Forward slashes serve both the reports and the paths joined onto m_root to open a file.
std::string Shown(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t separator = path.rfind('\\');
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

// With an empty folder the name comes back alone, with no leading backslash that would later read
// as a path from the base folder.
std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

// The words of a list such as accepts_items="key, rope".
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    // The appended space flushes the last word. For example, "key, rope" gives "key" and "rope",
    // and the comma and space only separate them.
    for (char c : text + " ")
    {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                            (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (letter)
            word += c;
        else if (!word.empty())
        {
            words.push_back(word);
            word.clear();
        }
    }
    return words;
}

// The element names below (not including) node, joined with "/".
std::string ElementPath(pugi::xml_node node, pugi::xml_node top)
{
    std::string path;
    // Built from the node upward. For layers/a/b with top layers, the result is "a/b"; for top
    // itself it is empty.
    for (; node && node != top; node = node.parent())
        path = path.empty() ? std::string(node.name()) : std::string(node.name()) + "/" + path;
    return path;
}

// Visits every element below node in pre-order, a parent before its children, and skips text and
// comment nodes. The recursion is as deep as the XML nesting.
template <typename Visit>
void ForEachElement(pugi::xml_node node, const Visit& visit)
{
    for (pugi::xml_node child : node.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        visit(child);
        ForEachElement(child, visit);
    }
}

// The scene loader's depth counter over a "layers" section, in pre-order:
// each layer adds one and its "extra_height". The counter at the top-level
// layer named stop, or after the whole section.
std::int64_t DepthCounter(pugi::xml_node layers, const char* stop = nullptr)
{
    // For example, take layers a (extra_height 2) holding b, then c, with stop "c". a adds 3, b
    // adds 1 and c adds 1, giving 5. The stop layer itself is counted, but nothing after it and
    // none of its children.
    std::int64_t counter = 0;
    bool stopped = false;
    ForEachElement(layers,
                   [&](pugi::xml_node node)
                   {
                       if (stopped)
                           return;
                       counter += 1 + node.attribute("extra_height").as_llong();
                       // Only a top-level layer stops the count; a nested layer with the same name
                       // does not.
                       stopped = stop != nullptr && node.parent() == layers &&
                                 std::strcmp(node.name(), stop) == 0;
                   });
    return counter;
}

// A scene as the scene loader builds it (included sections appended,
// templates merged): its layer paths, animations, drop zones and the scripts
// it runs.
struct Scene
{
    // A copy with the includes merged. The parsed original in m_xml keeps its own layers section
    // unchanged.
    std::unique_ptr<pugi::xml_document> expanded;
    std::set<std::string> layers;
    std::set<std::string> animations;
    std::set<std::string> dropZones;   // layers that take items, by name
    std::set<std::string> pickedItems; // inventory items a click on a layer gives
    // Script paths resolved against the scene's folder, in the order the scene lists them.
    std::vector<std::string> scripts;
    // An include or template did not resolve: its layers are not all known.
    bool open = false;
};

// What the scenes running one script hold.
struct ScriptScope
{
    std::set<std::string> layers;
    std::set<std::string> animations;
    std::set<std::string> dropZones;
    // False when a scene the scope needs is open; the layer, animation and drop-zone checks that
    // read this scope are then skipped.
    bool known = false;
};

// The include scenes of one scene's expansion, by alias; each is read and
// expanded once, as the scene loader does.
struct IncludeScene
{
    // The include scene's resolved path; empty when its entry had no file_name or the path did not
    // resolve.
    std::string file;
    std::unique_ptr<pugi::xml_document> tree;
    bool parsed = false;
};
using IncludeLibrary = std::map<std::string, IncludeScene>;

// The header of the engine's binary files: the whole length, the five-byte
// magic and the version.
bool ReadFileHeader(ZephraEngine::ByteReader& reader, const char* magic, std::int32_t& version)
{
    // size is taken before the length is read, so the stored length must count every byte of the
    // file, its own four included.
    std::uint32_t length = 0;
    char read[5] = {};
    const std::size_t size = reader.GetRemaining();
    return reader.ReadU32(length) && length == size && reader.ReadBytes(read, 5) &&
           std::memcmp(read, magic, 5) == 0 && reader.ReadI32(version);
}

// A string of those files: a length byte, then the bytes up to a zero.
bool ReadFileString(ZephraEngine::ByteReader& reader, std::string& text)
{
    std::uint8_t size = 0;
    // The size is compared with the bytes left before assign, so the copy never reads past the
    // buffer. The strlen cut then drops the zero byte and anything after it.
    if (!reader.ReadU8(size) || size > reader.GetRemaining())
        return false;
    text.assign(reinterpret_cast<const char*>(reader.GetCurrent()), size);
    text.resize(std::strlen(text.c_str()));
    return reader.Skip(size);
}

// A list such as include="a;b" or maps="a|b", split the way the engine
// does: non-graphic characters dropped, separators at both ends ignored.
std::vector<std::string> SplitList(std::string text, char separator)
{
    // Text holding only separators, such as ";;", returns no parts without calling Split.
    ZephraEngine::RemoveNonGraphic(text);
    std::vector<std::string> parts;
    if (text.find_first_not_of(separator) != std::string::npos)
        ZephraEngine::Split(text, separator, parts);
    return parts;
}

// A snapshot of the direct child elements; elements appended to node afterwards are not in it.
std::vector<pugi::xml_node> Elements(pugi::xml_node node)
{
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node child : node.children())
    {
        if (child.type() == pugi::node_element)
            elements.push_back(child);
    }
    return elements;
}

// One location as the levels list names it.
struct Place
{
    // The file as spelled among the m_scenes keys; empty when the stage's scene did not resolve.
    std::string scene;                  // the stage's scene file
    // Every close-up at any depth, in the pre-order that ReadSubscreens walks.
    std::vector<std::string> subscenes; // its close-ups' scene files
};

// Holds all the state of one run. ContentLint::Check builds a new one each time, so nothing
// carries over between runs.
class Checker
{
public:
    explicit Checker(const std::filesystem::path& root) : m_root(root) {}

    // ReadNames comes before ReadScenes because pickedItems are looked up in m_items. ReadScenes
    // comes before ReadLevels because SceneOfEntry searches m_scenes. ReadResourceLists and
    // ReadLevels fill m_listShaders, m_stageShaders, m_places and m_subscreens, which
    // CheckAttributes and the later checks read.
    std::vector<ContentMiss> Run()
    {
        ListFiles();
        ParseXml();
        ReadResourceLists();
        ReadNames();
        ReadScenes();
        ReadLevels();
        CheckAttributes();
        CheckScenes();
        CheckEffects();
        CheckAnimationMaps();
        CheckTextureInfo();
        CheckPictureSizes();
        CheckScripts();
        CheckHintSystem();
        CheckSceneSideFiles();
        CheckCodeNames();
        CheckCloseUpDepths();
        CheckMenuWindowDepths();
        // Sorting puts equal misses side by side, which std::unique needs to drop the repeats that
        // several passes or places report.
        std::sort(m_misses.begin(), m_misses.end(),
                  [](const ContentMiss& a, const ContentMiss& b)
                  { return std::tie(a.file, a.name, a.what) < std::tie(b.file, b.name, b.what); });
        m_misses.erase(std::unique(m_misses.begin(), m_misses.end()), m_misses.end());
        return m_misses;
    }

private:
    // Only the file is shown with forward slashes; the name is stored exactly as given.
    void Miss(const std::string& file, const std::string& name, const std::string& what)
    {
        m_misses.push_back({Shown(file), name, what});
    }

    // Matches the listing regardless of ASCII case; path must be relative, with backslashes.
    bool Exists(const std::string& path) const { return m_lowerFiles.count(Lower(path)) != 0; }
    bool FolderExists(const std::string& path) const
    {
        return m_lowerFolders.count(Lower(path)) != 0;
    }

    // The canonical form of a path the content names; empty after a miss.
    std::string Checked(const std::string& file, const std::string& value)
    {
        // Callers treat the empty result as "stop here": the miss has already been reported, so
        // they add none of their own.
        try
        {
            return ZephraEngine::CheckContentPath(value);
        }
        catch (const ZephraEngine::Error&)
        {
            Miss(file, value, "path leaves the data folder");
            return {};
        }
    }

    // A file named from file: beside it, or from the base folder. The path
    // found, or empty after a miss.
    std::string RequireFile(const std::string& file, const std::string& value, const char* what)
    {
        const std::string checked = Checked(file, value);
        if (checked.empty())
            return {};
        // A leading backslash names the path from the base folder; the listing holds paths without
        // it.
        const bool fromRoot = checked[0] == '\\';
        const std::string plain = fromRoot ? checked.substr(1) : checked;
        if (Exists(plain))
            return plain;
        if (!fromRoot)
        {
            // The joined path is checked again. If that check throws, the attempt is dropped
            // silently and only the miss below is reported.
            try
            {
                const std::string beside =
                    ZephraEngine::CheckContentPath(Join(FolderOf(file), plain));
                if (Exists(beside))
                    return beside;
            }
            catch (const ZephraEngine::Error&)
            {
            }
        }
        Miss(file, value, what);
        return {};
    }

    void RequireSafeName(const std::string& file, const std::string& name, const char* kind)
    {
        // The name goes through NarrowToWide first, and a miss is reported when IsSafeFileName
        // rejects it.
        if (!ZephraEngine::IsSafeFileName(ZephraEngine::NarrowToWide(name)))
            Miss(file, name, std::string(kind) + " is not a safe file name");
    }

    void ListFiles()
    {
        std::error_code error;
        // An error ends the walk quietly, and the entries found so far are kept. Paths are
        // relative to the root, with backslashes.
        for (auto it = std::filesystem::recursive_directory_iterator(m_root, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        {
            std::string relative = it->path().lexically_relative(m_root).generic_string();
            std::replace(relative.begin(), relative.end(), '/', '\\');
            if (it->is_directory())
                m_lowerFolders.insert(Lower(relative));
            else if (it->is_regular_file())
            {
                m_files.push_back(relative);
                m_lowerFiles.insert(Lower(relative));
            }
        }
        // Sorting fixes the order in which later passes visit files. It also decides which file
        // ReadBytes returns when two names differ only in case.
        std::sort(m_files.begin(), m_files.end());
    }

    void ParseXml()
    {
        for (const std::string& file : m_files)
        {
            // Extensions match regardless of case, so ".XML" files are parsed too.
            if (Lower(std::filesystem::path(file).extension().string()) != ".xml")
                continue;
            auto document = std::make_unique<pugi::xml_document>();
            const pugi::xml_parse_result parsed =
                document->load_file((m_root / Shown(file)).c_str());
            if (!parsed)
            {
                // The parser's description is stored as the miss's name. The file is left out of
                // m_xml, so every later pass skips it.
                Miss(file, parsed.description(), "does not parse");
                continue;
            }
            m_xml.emplace(file, std::move(document));
        }
    }

    // Matches the key exactly as listed. pugixml answers child() and attribute() on a null node
    // with null results, so callers can chain on a miss.
    pugi::xml_node Root(const std::string& file) const
    {
        const auto found = m_xml.find(file);
        return found == m_xml.end() ? pugi::xml_node() : found->second->document_element();
    }

    // Matches the file name regardless of case, and also requires the root element's name, so a
    // file with another root counts as absent.
    pugi::xml_node RootOf(const std::string& file, const char* element) const
    {
        for (const auto& [name, document] : m_xml)
        {
            if (Lower(name) == Lower(file) &&
                std::strcmp(document->document_element().name(), element) == 0)
                return document->document_element();
        }
        return {};
    }

    // As the data keeper reads them: an element with a name is an entry,
    // the elements above it (but "resources") prefix its name.
    void ReadResourceLists()
    {
        // Only documents whose root element is "resources" are read as resource lists.
        for (const auto& [file, document] : m_xml)
        {
            if (std::strcmp(document->document_element().name(), "resources") == 0)
                ReadResourceNode(file, document->document_element(), "");
        }
    }

    void ReadResourceNode(const std::string& file, pugi::xml_node node, const std::string& prefix)
    {
        // A named element is an entry, and the descent stops there. For <resources><ui><shader
        // name="x"/></ui></resources> the entry is "ui/x".
        const std::string name = node.attribute("name").value();
        if (!name.empty())
        {
            ReadResourceEntry(file, node, prefix + name);
            return;
        }
        std::string childPrefix = prefix;
        if (std::strcmp(node.name(), "resources") != 0)
            childPrefix += std::string(node.name()) + "/";
        for (pugi::xml_node child : node.children())
        {
            if (child.type() == pugi::node_element)
                ReadResourceNode(file, child, childPrefix);
        }
    }

    void ReadResourceEntry(const std::string& file, pugi::xml_node node, const std::string& name)
    {
        const std::string element = node.name();
        // Shaders are recorded both globally and under the lower-cased list path, which ReadLevels
        // uses to give each stage only its own lists.
        if (element == "shader")
        {
            m_shaders.insert(name);
            m_listShaders[Lower(file)].insert(name);
            const std::string texture = node.attribute("texture_name").value();
            if (!texture.empty())
                RequireTexture(file, node, texture);
            return;
        }
        // Element kinds other than shader, model, particles and texture_pack are not entries and
        // are ignored.
        if (element == "model")
            m_models.insert(name);
        else if (element == "particles")
            m_particles.insert(name);
        else if (element == "texture_pack")
            m_texturePacks.insert(name);
        else
            return;
        // Without file_name an entry names its list.
        const char* value = node.attribute("file_name").value();
        const std::string found =
            value[0] != '\0' ? RequireFile(file, value, ("no such " + element + " file").c_str())
                             : std::string();
        // A pack without a resolvable file is still recorded, with an empty file, so
        // RequirePackLayer knows the pack yet skips its layers.
        if (element == "texture_pack")
            m_packFiles[name] = found;
        if (found.empty())
            return;
        // Models, particle systems and texture packs draw with the shader
        // described beside their file; a texture pack cannot do without it.
        const std::size_t dot = found.rfind('.');
        const std::size_t separator = found.rfind('\\');
        const std::string description =
            (dot != std::string::npos && (separator == std::string::npos || dot > separator)
                 ? found.substr(0, dot)
                 : found) +
            ".srf";
        if (Exists(description))
            RequireShaderTextures(file, value, description);
        else if (element == "texture_pack")
            Miss(file, value, "no shader description beside the texture pack");
    }

    // Every texture a shader description (ZESRF) names; value is the entry
    // whose file it describes.
    void RequireShaderTextures(const std::string& file, const std::string& value,
                               const std::string& description)
    {
        const std::vector<std::uint8_t> bytes = ReadBytes(description);
        ZephraEngine::ByteReader reader(bytes.data(), bytes.size());
        std::int32_t version = 0;
        std::uint32_t count = 0;
        // The fixed fields between are skipped by size; only each layer's kind, frame count and
        // texture name are used. A version other than ShaderDescriptor::kVersion counts as
        // unreadable.
        bool read = ReadFileHeader(reader, "ZESRF", version) &&
                    version == ZephraEngine::ShaderDescriptor::kVersion && reader.Skip(10) &&
                    reader.ReadU32(count);
        ZephraEngine::ShaderDescriptor shader;
        // The loop stops at the first failed read, and the whole description is then reported once
        // instead of its textures.
        for (std::uint32_t i = 0; read && i < count; ++i)
        {
            std::uint32_t kind = 0;
            std::uint16_t frames = 0;
            std::string name;
            read = reader.Skip(1) && reader.ReadU32(kind) && reader.Skip(8) &&
                   reader.ReadU16(frames) && reader.Skip(8) && ReadFileString(reader, name);
            if (!read)
                break;
            name = DescribedTexture(name, description);
            // A frame count of 0 is taken as 1, so a frames layer still names one texture.
            if (kind == ZephraEngine::TEXTURE_LAYER_FRAMES)
                shader.AddFrameTextures(name, std::max<std::uint16_t>(frames, 1), 0.0f, false,
                                        false);
            else
                shader.AddTexture(name, false, false);
        }
        if (!read)
        {
            Miss(file, value, "shader description does not read");
            return;
        }
        for (const std::string& texture : MissingTextures(shader))
            Miss(file, Shown(texture), "no such texture");
    }

    // As the description reader takes a name: one without a folder (none,
    // or only a leading "\") lies beside the description.
    static std::string DescribedTexture(const std::string& name, const std::string& description)
    {
        // "wood" and "\\wood" both lie beside the description: for data\\m\\box.srf they give
        // "data\\m\\wood". "tex\\wood" is returned unchanged.
        const std::size_t slash = name.rfind('\\');
        if (name.empty() || (slash != std::string::npos && slash != 0))
            return name;
        return Join(FolderOf(description), slash == 0 ? name.substr(1) : name);
    }

    bool TextureExists(const std::string& base) const
    {
        // The name has no extension; any one of these files counts as the texture.
        for (const char* extension : {".dds", ".jpg", ".tga", ".png", ".bmp"})
        {
            if (Exists(base + extension))
                return true;
        }
        return false;
    }

    std::vector<std::uint8_t> ReadBytes(const std::string& path) const
    {
        // The first listed file whose name matches regardless of case is read. No match gives an
        // empty vector, which then fails every header read.
        for (const std::string& file : m_files)
        {
            if (Lower(file) != Lower(path))
                continue;
            std::ifstream in(m_root / Shown(file), std::ios::binary);
            return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
        return {};
    }

    // A texture is any picture the engine reads under the name; numbered
    // frames are named as the engine numbers them, over the end of the
    // frame-0 name.
    void RequireTexture(const std::string& file, pugi::xml_node node, const std::string& texture)
    {
        // A leading backslash names the texture from the root; otherwise it lies beside the
        // resource list.
        const std::string checked = Checked(file, texture);
        if (checked.empty())
            return;
        const std::string base =
            checked[0] == '\\' ? checked.substr(1) : Join(FolderOf(file), checked);
        const std::uint32_t frames = node.attribute("frame_count").as_uint(1);
        ZephraEngine::ShaderDescriptor shader;
        // Frame textures are expected only with more than one frame and a net_size of "1 1", the
        // default. Any other net_size expects a single texture.
        if (frames > 1 && std::string(node.attribute("net_size").as_string("1 1")) == "1 1")
            shader.AddFrameTextures(base, static_cast<std::uint16_t>(frames), 0.0f, false, false);
        else
            shader.AddTexture(base, false, false);
        // One miss per entry names the texture as written, even when several of its frames are
        // missing.
        if (!MissingTextures(shader).empty())
            Miss(file, texture, "no such texture");
    }

    // The textures of a shader's layers, every frame of them, that are not
    // there.
    std::vector<std::string> MissingTextures(const ZephraEngine::ShaderDescriptor& shader) const
    {
        std::vector<std::string> missing;
        for (std::uint32_t layer = 0; layer < shader.GetLayers().size(); ++layer)
        {
            for (std::uint32_t frame = 0; frame < shader.GetLayers()[layer].frameCount; ++frame)
            {
                const std::string texture = shader.GetTextureName(layer, frame);
                if (!texture.empty() && !TextureExists(texture))
                    missing.push_back(texture);
            }
        }
        return missing;
    }

    // Texts, sounds, cursors, fonts, playlists and items: the names other
    // files may use.
    void ReadNames()
    {
        // A text key is the element path below the texts root, so nested groups give keys such as
        // "menu/start".
        if (pugi::xml_node texts = RootOf("data\\texts\\texts.xml", "texts"))
            ForEachElement(texts,
                           [&](pugi::xml_node node) { m_texts.insert(ElementPath(node, texts)); });
        const std::string audioList = "data\\audio\\audio.xml";
        if (pugi::xml_node audio = RootOf(audioList, "audio"))
        {
            ForEachElement(audio,
                           [&](pugi::xml_node node)
                           {
                               const char* file = node.attribute("file_name").value();
                               // Only elements with a file_name are sounds. Grouping elements add
                               // only their name to the paths below them.
                               if (file[0] == '\0')
                                   return;
                               m_sounds.insert(ElementPath(node, audio));
                               RequireFile(audioList, file, "no such sound file");
                           });
        }
        // The GUI's sounds are named from the base folder.
        const std::string guiList = "data\\audio\\gui_sounds.xml";
        // GUI sounds are only required to exist; they are not added to m_sounds, so other files
        // cannot name them.
        if (pugi::xml_node gui = RootOf(guiList, "gui_sounds"))
        {
            for (pugi::xml_node sound : gui.children())
                RequireFile(guiList, sound.attribute("file_name").value(), "no such sound file");
        }
        if (pugi::xml_node lists = RootOf("data\\audio\\playlists.xml", "playlists"))
        {
            for (pugi::xml_node list : lists.children("list"))
                m_playlists.insert(list.attribute("name").value());
        }
        if (pugi::xml_node cursors = RootOf("data\\cursors\\cursors.xml", "cursors"))
        {
            for (pugi::xml_node cursor : cursors.children())
                m_cursors.insert(cursor.name());
        }
        // m_lowerFolders is lower-cased, so font names are recorded in lower case. Only folders
        // directly under data\\fonts that hold a font.xml count.
        for (const std::string& folder : m_lowerFolders)
        {
            const std::string prefix = "data\\fonts\\";
            if (folder.compare(0, prefix.size(), prefix) == 0 &&
                folder.find('\\', prefix.size()) == std::string::npos &&
                Exists(folder + "\\font.xml"))
                m_fonts.insert(folder.substr(prefix.size()));
        }
        // Parts of a composite item are items too.
        if (pugi::xml_node inventory = RootOf("data\\inventory\\inventory.xml", "inventory"))
        {
            // An item's element name is the item; a composite item's parts follow, from its
            // "parts" child.
            for (pugi::xml_node item : inventory.children())
            {
                m_items.insert(item.name());
                for (pugi::xml_node part : item.child("parts").children())
                    m_items.insert(part.name());
            }
        }
    }

    void ReadScenes()
    {
        // Any XML whose root has a "layers" child is treated as a scene.
        for (const auto& [file, document] : m_xml)
        {
            const pugi::xml_node root = document->document_element();
            if (!root.child("layers"))
                continue;
            Scene& scene = m_scenes[file];
            scene.expanded = std::make_unique<pugi::xml_document>();
            const pugi::xml_node expanded = scene.expanded->append_copy(root);
            // Each scene gets a library of its own, so its includes are read and expanded afresh
            // for every scene that uses them.
            IncludeLibrary library;
            ExpandScene(file, expanded, file, library, scene);
            const pugi::xml_node layers = expanded.child("layers");
            ForEachElement(layers,
                           [&](pugi::xml_node node)
                           {
                               scene.layers.insert(ElementPath(node, layers));
                               // Drop zones are recorded by element name, not by full path, the
                               // form ON_USE handlers compare against.
                               if (node.attribute("accepts_items"))
                                   scene.dropZones.insert(node.name());
                               // As the game picks an item on a click.
                               if (const char* item = node.attribute("inventory_item").value();
                                   item[0] != '\0')
                                   scene.pickedItems.insert(item);
                               else if (m_items.count(node.name()) != 0)
                                   scene.pickedItems.insert(node.name());
                           });
            for (pugi::xml_node animation : Elements(expanded.child("animations")))
                scene.animations.insert(animation.name());
            // Any element of the list names a script.
            for (pugi::xml_node script : Elements(root.child("scripts")))
            {
                const std::string name = script.attribute("file_name").value();
                const std::string checked = Checked(file, name);
                if (checked.empty())
                    continue;
                const std::string path =
                    checked[0] == '\\' ? checked.substr(1) : Join(FolderOf(file), checked);
                scene.scripts.push_back(path);
                // The key is the lower-cased script path, so a script shared by several scenes
                // collects all of them.
                m_scriptScenes[Lower(path)].push_back(file);
            }
        }
    }

    // The path value names from file's folder, or from the base folder with
    // a leading "\"; empty after a miss.
    std::string PathFrom(const std::string& file, const std::string& value)
    {
        // For file data\\s\\a.xml, "lib.xml" gives "data\\s\\lib.xml" and "\\data\\lib.xml" gives
        // "data\\lib.xml". A failed check gives empty.
        const std::string checked = Checked(file, value);
        if (checked.empty() || checked[0] == '\\')
            return checked.empty() ? checked : checked.substr(1);
        return Checked(file, Join(FolderOf(file), checked));
    }

    pugi::xml_node XmlRoot(const std::string& path) const
    {
        for (const auto& [name, document] : m_xml)
        {
            if (Lower(name) == Lower(path))
                return document->document_element();
        }
        return {};
    }

    // As the scene loader expands root, read from path: the include library
    // the root names, the sections of include scenes its sections list, the
    // nodes its templates name. Misses go to scene's file, which is left
    // open when one of them does not resolve.
    void ExpandScene(const std::string& sceneFile, pugi::xml_node root, const std::string& path,
                     IncludeLibrary& library, Scene& scene)
    {
        // The library is read before the sections, because the section includes and templates
        // below look their aliases up in it.
        if (const std::string include = root.attribute("include").value(); !include.empty())
            ReadIncludeLibrary(sceneFile, PathFrom(path, include), include, library, scene);
        for (const char* name : {"animations", "layers", "maps"})
        {
            pugi::xml_node section = root.child(name);
            if (!section)
                continue;
            // For each alias, the included scene's elements of the same section are appended after
            // the section's own.
            for (const std::string& alias : SplitList(section.attribute("include").value(), ';'))
            {
                const pugi::xml_node included = IncludedScene(sceneFile, alias, library, scene);
                for (pugi::xml_node child : Elements(included.child(name)))
                    section.append_copy(child);
            }
            // Templates are applied after the includes are appended, so appended nodes have their
            // templates resolved too.
            for (pugi::xml_node child : Elements(section))
                ApplyTemplates(sceneFile, child, name, library, scene);
        }
    }

    void ReadIncludeLibrary(const std::string& sceneFile, const std::string& path,
                            const std::string& named, IncludeLibrary& library, Scene& scene)
    {
        // When PathFrom already reported a miss, the path is empty: no second miss is added, but
        // the scene is still marked open.
        const pugi::xml_node root = path.empty() ? pugi::xml_node() : XmlRoot(path);
        if (!root)
        {
            if (!path.empty())
                Miss(sceneFile, named, "no such include library");
            scene.open = true;
            return;
        }
        // An alias keeps its first file; the loader stops at another one.
        for (pugi::xml_node entry : Elements(root))
        {
            const std::string value = entry.attribute("file_name").value();
            const std::string file = value.empty() ? value : PathFrom(path, value);
            // try_emplace keeps the first file for an alias. A later entry naming the same file
            // again is accepted; only a different file is reported.
            const auto [found, added] = library.try_emplace(entry.name());
            if (added)
                found->second.file = file;
            else if (Lower(found->second.file) != Lower(file))
                Miss(sceneFile, found->first, "include scene named for two files");
        }
    }

    // The expanded include scene of alias, or a miss.
    pugi::xml_node IncludedScene(const std::string& sceneFile, const std::string& alias,
                                 IncludeLibrary& library, Scene& scene)
    {
        // An alias the library lacks is reported and marks the scene open, since its layers cannot
        // all be known.
        const auto found = library.find(alias);
        if (found == library.end())
        {
            Miss(sceneFile, alias, "no such include scene");
            scene.open = true;
            return {};
        }
        IncludeScene& include = found->second;
        if (!include.parsed)
        {
            // Marked first: a scene that reaches itself again ends here.
            include.parsed = true;
            const pugi::xml_node root = XmlRoot(include.file);
            if (!root)
            {
                Miss(sceneFile, include.file.empty() ? alias : Shown(include.file),
                     "no such include scene file");
                scene.open = true;
                return {};
            }
            // Every file actually included is recorded for IsIncludeOnly.
            m_includedFiles.insert(Lower(include.file));
            include.tree = std::make_unique<pugi::xml_document>();
            // The nested expansion uses the same library, with paths taken from the included file.
            // The tree is created before expanding, so a re-entry gets the partly expanded tree.
            ExpandScene(sceneFile, include.tree->append_copy(root), include.file, library, scene);
        }
        // After a failed read the tree stays null, and later requests for the alias get a null
        // node without another miss.
        return include.tree ? include.tree->document_element() : pugi::xml_node();
    }

    // A node with template="alias:path" takes what it lacks of that node of
    // the include scene's same section.
    void ApplyTemplates(const std::string& sceneFile, pugi::xml_node node, const char* section,
                        IncludeLibrary& library, Scene& scene)
    {
        // template="lib:door" takes the child "door" of lib's section. "lib:" with nothing after
        // the colon takes the whole section. A value without a colon finds no source and is
        // reported.
        const std::string value = node.attribute("template").value();
        if (!value.empty())
        {
            // Emptied first, so a template that reaches this node again ends.
            node.attribute("template").set_value("");
            const std::size_t colon = value.find(':');
            pugi::xml_node source;
            if (colon != std::string::npos)
            {
                source =
                    IncludedScene(sceneFile, value.substr(0, colon), library, scene).child(section);
                if (colon + 1 < value.size())
                    source = source.child(value.substr(colon + 1).c_str());
            }
            if (!source)
            {
                Miss(sceneFile, value, "no such template");
                scene.open = true;
            }
            else
            {
                // The source's own templates are resolved first, so chained templates reach the
                // target fully merged.
                ApplyTemplates(sceneFile, source, section, library, scene);
                MergeTemplate(sceneFile, source, node, section, library, scene);
            }
        }
        // Nested elements may carry templates of their own, so the walk continues below node
        // whether or not it had one.
        for (pugi::xml_node child : Elements(node))
            ApplyTemplates(sceneFile, child, section, library, scene);
    }

    void MergeTemplate(const std::string& sceneFile, pugi::xml_node source, pugi::xml_node target,
                       const char* section, IncludeLibrary& library, Scene& scene)
    {
        // A template that points back at its own node would copy onto itself, so that case is
        // skipped.
        if (source == target)
            return;
        // The target's own attributes win; only the ones it lacks are copied.
        for (pugi::xml_attribute attribute : source.attributes())
        {
            if (!target.attribute(attribute.name()))
                target.append_copy(attribute);
        }
        for (pugi::xml_node child : Elements(source))
        {
            ApplyTemplates(sceneFile, child, section, library, scene);
            // A child already in the target is merged deeper, and only the first child of that
            // name takes part. A child the target lacks is copied whole.
            if (pugi::xml_node same = target.child(child.name()))
                MergeTemplate(sceneFile, child, same, section, library, scene);
            else
                target.append_copy(child);
        }
    }

    // The scene a levels entry names, or a miss.
    std::string SceneOfEntry(const std::string& levels, pugi::xml_node entry, const char* kind,
                             const std::string& name)
    {
        const std::string folder = entry.attribute("scene_folder").value();
        const std::string file = entry.attribute("scene_file").value();
        if (folder.empty() || file.empty())
        {
            Miss(levels, name, std::string(kind) + " has no scene_folder or scene_file");
            return {};
        }
        // The folder must pass IsSafeFileName as a single name, so it cannot hold separators that
        // lead elsewhere.
        if (!ZephraEngine::IsSafeFileName(ZephraEngine::NarrowToWide(folder)))
        {
            Miss(levels, folder, "scene folder is not a safe file name");
            return {};
        }
        const std::string checked = Checked(levels, file);
        if (checked.empty())
            return {};
        const std::string path = "data\\scenes\\" + folder + "\\" + checked;
        // A case-insensitive search, because levels.xml may spell the file differently from the
        // listing.
        for (const auto& [scene, layers] : m_scenes)
        {
            if (Lower(scene) == Lower(path))
                return scene;
        }
        Miss(levels, Shown(path), "no such scene");
        return {};
    }

    // Every nesting level is flattened into place.subscenes in pre-order, the same order in which
    // SubscreenManager::Build builds close-ups. CheckCloseUpDepths relies on that order for each
    // close-up's layer offset.
    void ReadSubscreens(const std::string& levels, pugi::xml_node parent, Place& place)
    {
        for (pugi::xml_node subscreen : parent.children())
        {
            if (subscreen.type() != pugi::node_element)
                continue;
            const std::string name = subscreen.name();
            RequireSafeName(levels, name, "subscreen");
            m_subscreens.insert(name);
            const std::string scene = SceneOfEntry(levels, subscreen, "subscreen", name);
            if (!scene.empty())
                place.subscenes.push_back(scene);
            ReadSubscreens(levels, subscreen, place);
        }
    }

    void ReadLevels()
    {
        // Missing levels.xml is reported once, and the levels-based checks then find no places.
        const std::string levels = "data\\levels\\levels.xml";
        const pugi::xml_node root = RootOf(levels, "levels");
        if (!root)
        {
            Miss(levels, "levels", "no levels list");
            return;
        }
        for (pugi::xml_node level : root.children("level"))
        {
            std::set<std::string> places;
            for (pugi::xml_node stage : level.children("stage"))
            {
                const std::string name = stage.attribute("place").value();
                RequireSafeName(levels, name, "place");
                places.insert(name);
                // A place named by several stages keeps the last stage's scene and gathers the
                // close-ups of all of them.
                Place& place = m_places[name];
                place.scene = SceneOfEntry(levels, stage, "stage", name);
                const std::string folder = stage.attribute("scene_folder").value();
                for (const char* side : {"items_file", "hints_file", "glints_file"})
                {
                    const std::string file = stage.attribute(side).value();
                    if (file.empty())
                        continue;
                    // Side files are named from the stage's scene folder beneath the root.
                    RequireFile(levels, "\\data\\scenes\\" + folder + "\\" + file,
                                "no such scene file");
                    if (!place.scene.empty())
                        m_sideFiles.emplace_back(Lower("data\\scenes\\" + folder + "\\" + file),
                                                 place.scene);
                }
                // A location's scenes draw with its stage's lists alone.
                std::set<std::string> shaders;
                for (pugi::xml_node list : stage.child("resources").children("list"))
                {
                    const std::string file = list.attribute("file_name").value();
                    RequireFile(levels, file, "no such resource list");
                    const std::string checked = Checked(levels, file);
                    // The lookup key is lower-cased and has any leading backslash removed, the
                    // form of the m_xml keys stored in m_listShaders.
                    const auto found = m_listShaders.find(Lower(
                        !checked.empty() && checked[0] == '\\' ? checked.substr(1) : checked));
                    if (found != m_listShaders.end())
                        shaders.insert(found->second.begin(), found->second.end());
                }
                if (const char* playlist = stage.attribute("playlist").value();
                    playlist[0] != '\0' && m_playlists.count(playlist) == 0)
                    Miss(levels, playlist, "no such playlist");
                ReadSubscreens(levels, stage.child("subscreens"), place);
                // The stage's scene and every one of its close-ups get the shaders of this stage's
                // lists.
                if (!place.scene.empty())
                    m_stageShaders[place.scene].insert(shaders.begin(), shaders.end());
                for (const std::string& scene : place.subscenes)
                    m_stageShaders[scene].insert(shaders.begin(), shaders.end());
                for (pugi::xml_node game : Elements(stage.child("mini_games")))
                    ReadMiniGame(levels, game);
            }
            // The start place must be a stage of this same level; an empty start_place is never
            // among them.
            const std::string start = level.attribute("start_place").value();
            if (places.count(start) == 0)
                Miss(levels, start, "start place is no stage of its level");
        }
    }

    // A stage's mini-game: the factory picks it by type, and a script stub
    // is solved only through the variable it names.
    void ReadMiniGame(const std::string& levels, pugi::xml_node game)
    {
        // Mini-game names share one set across all levels, the set that mini_game_name attributes
        // and ON_MINI_GAME_COMPLETE_ handlers are checked against.
        const std::string name = game.name();
        RequireSafeName(levels, name, "mini-game");
        m_miniGames.insert(name);
        const std::string type = game.attribute("type").value();
        if (type.empty())
            Miss(levels, name, "mini-game has no type");
        else if (type == "script_stub" && !game.attribute("complete_mini_game_variable"))
            Miss(levels, name, "script stub has no complete_mini_game_variable");
    }

    // Names any file may give by attribute.
    void CheckAttributes()
    {
        // Every value of these attributes, in any file other than a resource list, must stay
        // inside the data folder.
        static const char* const kPaths[] = {"file_name",  "texture_name", "image",
                                             "src",        "effect_file",  "scene_file",
                                             "items_file", "hints_file",   "glints_file"};
        // Named, not bound: the lambdas below capture them.
        for (const auto& entry : m_xml)
        {
            const std::string& file = entry.first;
            const pugi::xml_document* document = entry.second.get();
            // In a resource list, shader, model and texture_pack name the entries themselves, and
            // its paths were checked in ReadResourceEntry; both checks are skipped there.
            const bool resources =
                std::strcmp(document->document_element().name(), "resources") == 0;
            // In texts.xml, sound attributes are not checked against m_sounds.
            const bool texts = Lower(file) == "data\\texts\\texts.xml";
            ForEachElement(document->document_element(),
                           [&](pugi::xml_node node)
                           {
                               for (pugi::xml_attribute attribute : node.attributes())
                                   CheckAttribute(file, attribute, resources, texts);
                           });
            if (resources)
                continue;
            ForEachElement(document->document_element(),
                           [&](pugi::xml_node node)
                           {
                               for (const char* name : kPaths)
                               {
                                   const std::string value = node.attribute(name).value();
                                   if (!value.empty())
                                       Checked(file, value);
                               }
                               // An image is required to exist, from the root or beside its file.
                               const std::string image = node.attribute("image").value();
                               if (!image.empty())
                                   RequireFile(file, image, "no such file");
                               // The guide's pictures are names in its screens
                               // folder.
                               const std::string source = node.attribute("src").value();
                               // For <img src="x.png"> in data\\guide\\page.xml, the file
                               // data\\guide\\screens\\x.png must exist.
                               if (std::strcmp(node.name(), "img") == 0 && !source.empty())
                               {
                                   RequireSafeName(file, source, "picture");
                                   if (!Exists(Join(FolderOf(file), "screens\\" + source)))
                                       Miss(file, source, "no such picture");
                               }
                               RequirePackLayer(file, node);
                           });
        }
    }

    // A sprite drawn from a texture pack shows the pack's layer its
    // texture_name names.
    void RequirePackLayer(const std::string& file, pugi::xml_node node)
    {
        // Layers are checked only when the pack resolved to a file. Each pack file is read once,
        // and later calls use m_packLayers.
        const std::string layer = node.attribute("texture_name").value();
        const auto pack = m_packFiles.find(node.attribute("texture_pack").value());
        if (layer.empty() || pack == m_packFiles.end() || pack->second.empty())
            return;
        auto [layers, added] = m_packLayers.try_emplace(pack->second);
        if (added)
            layers->second = PackLayers(pack->second);
        if (!layers->second.empty() && layers->second.count(layer) == 0)
            Miss(file, layer, "no such layer in the texture pack");
    }

    // The layer names of a texture pack (GFTPF); empty when it does not read.
    std::set<std::string> PackLayers(const std::string& path) const
    {
        // Later versions add fields, which are skipped by size. Any short read empties the whole
        // set, and RequirePackLayer then reports nothing for that pack.
        const std::vector<std::uint8_t> bytes = ReadBytes(path);
        ZephraEngine::ByteReader reader(bytes.data(), bytes.size());
        std::int32_t version = 0;
        std::uint32_t count = 0;
        if (!ReadFileHeader(reader, "GFTPF", version) || !reader.ReadU32(count))
            return {};
        std::set<std::string> names;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::string name;
            std::uint32_t frames = 0;
            if (!ReadFileString(reader, name) || !reader.Skip(version >= 102 ? 4 : 0) ||
                !reader.ReadU32(frames))
                return {};
            names.insert(name);
            for (std::uint32_t frame = 0; frame < frames; ++frame)
            {
                std::uint32_t mask = 0;
                // The uint32 read here gives the size of a variable-length block that follows it.
                if (!reader.Skip(20 + (version >= 103 ? 1 : 0) + 8) ||
                    (version >= 102 &&
                     (!reader.Skip(8) || !reader.ReadU32(mask) || !reader.Skip(mask))))
                    return {};
            }
        }
        return names;
    }

    void CheckAttribute(const std::string& file, pugi::xml_attribute attribute, bool resources,
                        bool texts)
    {
        const std::string name = attribute.name();
        const std::string value = attribute.value();
        // An empty value is never a miss.
        const auto require = [&](const std::set<std::string>& known, const char* what)
        {
            if (!value.empty() && known.count(value) == 0)
                Miss(file, value, what);
        };
        if (name == "shader" && !resources)
        {
            // A scene that belongs to a stage can only use the shaders of that stage's lists. Any
            // other file may use every shader of every list.
            const auto stage = m_stageShaders.find(file);
            require(stage != m_stageShaders.end() ? stage->second : m_shaders,
                    stage != m_stageShaders.end() ? "no such shader in the stage's lists"
                                                  : "no such shader");
        }
        else if (name == "model" && !resources)
            require(m_models, "no such model");
        else if (name == "font")
            require(m_fonts, "no such font");
        else if ((name == "sound" || name == "music" || name == "go_to_sound") && !texts)
            require(m_sounds, "no such sound");
        else if (name == "cursor")
            require(m_cursors, "no such cursor");
        else if (name == "description")
            require(m_texts, "no such text key");
        // A quoted text is shown as it is.
        else if (name == "text" && !value.empty() && value[0] != '\'')
            require(m_texts, "no such text key");
        else if (name == "inventory_item" || name == "highlight_inventory_item")
            require(m_items, "no such item");
        else if (name == "accepts_items")
        {
            // Each word of the list must be an item: "key, rope" checks both "key" and "rope".
            for (const std::string& item : Words(value))
            {
                if (m_items.count(item) == 0)
                    Miss(file, item, "no such item");
            }
        }
        else if (name == "go_to")
            RequirePlace(file, value);
        else if (name == "subscreen")
            require(m_subscreens, "no such subscreen");
        else if (name == "mini_game_name")
            require(m_miniGames, "no such mini-game");
        else if (name == "texture_pack" && !resources)
            require(m_texturePacks, "no such texture pack");
    }

    void RequirePlace(const std::string& file, const std::string& place)
    {
        if (m_places.count(place) == 0)
            Miss(file, place, "no such place");
    }

    // The hint system's quests and navigation also know the close-ups, so a
    // hint asked inside one finds its way.
    void RequirePlaceOrCloseUp(const std::string& file, const std::string& place)
    {
        // A close-up name passes as well as a place name; RequirePlace accepts only places.
        if (m_places.count(place) == 0 && m_subscreens.count(place) == 0)
            Miss(file, place, "no such place");
    }

    // A scene that others include and the levels do not name is never
    // played alone: its layers may lean on what its includers hold.
    bool IsIncludeOnly(const std::string& file) const
    {
        // A file no scene includes is never include-only. A file a place uses as its scene or a
        // close-up is not include-only either.
        if (m_includedFiles.count(Lower(file)) == 0)
            return false;
        for (const auto& [name, place] : m_places)
        {
            if (place.scene == file || std::find(place.subscenes.begin(), place.subscenes.end(),
                                                 file) != place.subscenes.end())
                return false;
        }
        return true;
    }

    // Layer attributes that name another layer of the same scene.
    void CheckScenes()
    {
        // The layer attributes come from the parsed original, but targets are looked up among the
        // expanded layers. "./c" on layer a/b must name a/b/c.
        for (const auto& entry : m_scenes)
        {
            const std::string& file = entry.first;
            const Scene& scene = entry.second;
            if (scene.open || IsIncludeOnly(file))
                continue;
            const pugi::xml_node layers = Root(file).child("layers");
            ForEachElement(
                layers,
                [&](pugi::xml_node node)
                {
                    const std::string path = ElementPath(node, layers);
                    const std::string parent = ElementPath(node.parent(), layers);
                    for (pugi::xml_attribute attribute : node.attributes())
                    {
                        const std::string value = attribute.value();
                        std::string target;
                        // A mini_game_click_area_layer value is taken as a full path if one
                        // exists. Otherwise it is a sibling: "c" on layer a/b means a/c.
                        if (value.compare(0, 2, "./") == 0)
                            target = path + "/" + value.substr(2);
                        else if (std::strcmp(attribute.name(), "mini_game_click_area_layer") == 0)
                            target = scene.layers.count(value) != 0 || parent.empty()
                                         ? value
                                         : parent + "/" + value;
                        else
                            continue;
                        if (scene.layers.count(target) == 0)
                            Miss(file, value, "no such layer");
                    }
                });
        }
    }

    // A particle effect reads its file from the effects folder when shown.
    void CheckEffects()
    {
        // The effect file is always looked for under this folder, even when it is written with a
        // leading backslash.
        const std::string folder = "data\\scenes\\common\\particles\\";
        for (const auto& [file, scene] : m_scenes)
        {
            const pugi::xml_node layers = Root(file).child("layers");
            ForEachElement(
                layers,
                [&, &file = file](pugi::xml_node node)
                {
                    // Only layers with effect "pyro" or a sparkles attribute need an effect file.
                    if (std::string(node.attribute("effect").value()) != "pyro" &&
                        !node.attribute("sparkles"))
                        return;
                    const std::string effect = node.attribute("effect_file").value();
                    if (effect.empty())
                    {
                        Miss(file, ElementPath(node, layers), "pyro effect has no effect_file");
                        return;
                    }
                    const std::string checked = Checked(file, effect);
                    if (!checked.empty() &&
                        !Exists(folder + (checked[0] == '\\' ? checked.substr(1) : checked)))
                        Miss(file, effect, "no such effect file");
                });
        }
    }

    // A layer's maps="a|b" subscribe it to the animations the maps list.
    void CheckAnimationMaps()
    {
        // Open and include-only scenes are skipped, because their maps or animations may lie in
        // unresolved or including scenes.
        for (const auto& [file, scene] : m_scenes)
        {
            if (scene.open || IsIncludeOnly(file))
                continue;
            const pugi::xml_node root = scene.expanded->document_element();
            const pugi::xml_node maps = root.child("maps");
            ForEachElement(
                root.child("layers"),
                [&, &file = file, &scene = scene](pugi::xml_node node)
                {
                    // An empty part of the list finds no map and is reported with an empty name.
                    for (const std::string& name : SplitList(node.attribute("maps").value(), '|'))
                    {
                        const pugi::xml_node map =
                            name.empty() ? pugi::xml_node() : maps.child(name.c_str());
                        if (!map)
                            Miss(file, name, "no such map");
                        // After a missed map, Elements of the null node is empty, so no animation
                        // misses follow it.
                        for (pugi::xml_node entry : Elements(map))
                        {
                            const std::string animation = entry.attribute("animation").value();
                            if (scene.animations.count(animation) == 0)
                                Miss(file, animation, "no such animation");
                        }
                    }
                });
        }
    }

    // An entry of the texture information names its picture and alpha
    // picture outright: the texture loader takes them without looking.
    void CheckTextureInfo()
    {
        const std::string file = "data\\textures.tsf";
        if (!Exists(file))
            return;
        // The texture information is read through the engine's own reader from the listed file's
        // bytes.
        const ZephraEngine::TextureInfoBox info(ZephraEngine::NarrowToWide(file), ReadBytes(file));
        for (const ZephraEngine::TextureInfoEntry& entry : info.GetEntries())
        {
            const std::string name = Checked(file, entry.name);
            if (name.empty())
                continue;
            const std::string plain = name[0] == '\\' ? name.substr(1) : name;
            // The extension comes from the entry itself, so only that one file counts, not the
            // texture extensions TextureExists tries.
            if (!Exists(plain + entry.extension))
                Miss(file, entry.name + entry.extension, "no such texture");
            if (!entry.alphaSuffix.empty() && !Exists(plain + entry.alphaSuffix))
                Miss(file, entry.name + entry.alphaSuffix, "no such texture");
        }
    }

    // The engine loads every picture of the data and the logo as a texture,
    // which is a power of two on each side on every card.
    void CheckPictureSizes()
    {
        // Only .png and .jpg files under data or logos are measured; other pictures are not
        // checked.
        for (const std::string& file : m_files)
        {
            const std::string lower = Lower(file);
            const bool picture = lower.ends_with(".png") || lower.ends_with(".jpg");
            if (!picture || !(lower.starts_with("data\\") || lower.starts_with("logos\\")))
                continue;
            std::uint32_t width = 0;
            std::uint32_t height = 0;
            if (!ContentLint::PictureSize(ReadBytes(file), width, height))
                Miss(file, file, "not a picture the game reads");
            else if (!std::has_single_bit(width) || !std::has_single_bit(height))
                Miss(file, std::to_string(width) + " x " + std::to_string(height),
                     "picture is not a power of two on each side");
        }
    }

    // What the scenes that run script hold; unknown when one of them is
    // open. A location's script also hears of items used in its close-ups,
    // so the drop zones are those of the scenes' places.
    ScriptScope ScopeOfScript(const std::string& script) const
    {
        // For a script run by a stage scene S whose place has close-ups C1 and C2, the layers and
        // animations are those of S alone, while the drop zones come from S, C1 and C2.
        ScriptScope scope;
        const auto found = m_scriptScenes.find(Lower(script));
        if (found == m_scriptScenes.end() || !LayersOfScenes(found->second, scope.layers))
            return scope;
        std::vector<std::string> zoneScenes;
        for (const std::string& file : found->second)
        {
            const Scene& scene = m_scenes.at(file);
            scope.animations.insert(scene.animations.begin(), scene.animations.end());
            zoneScenes.push_back(file);
            for (const auto& [name, place] : m_places)
            {
                if (place.scene != file && std::find(place.subscenes.begin(), place.subscenes.end(),
                                                     file) == place.subscenes.end())
                    continue;
                zoneScenes.push_back(place.scene);
                zoneScenes.insert(zoneScenes.end(), place.subscenes.begin(), place.subscenes.end());
            }
        }
        for (const std::string& file : zoneScenes)
        {
            // A place whose stage scene did not resolve has an empty scene, which is skipped.
            if (file.empty())
                continue;
            const Scene& scene = m_scenes.at(file);
            // An open scene anywhere among them leaves known false, and every scope check is
            // skipped.
            if (scene.open)
                return scope;
            scope.dropZones.insert(scene.dropZones.begin(), scene.dropZones.end());
        }
        scope.known = true;
        return scope;
    }

    // The layers of all the scenes; false when one of them is open.
    bool LayersOfScenes(const std::vector<std::string>& files, std::set<std::string>& layers) const
    {
        // Layers are gathered as full paths; the first open scene stops the gathering with false.
        for (const std::string& file : files)
        {
            const Scene& scene = m_scenes.at(file);
            if (scene.open)
                return false;
            layers.insert(scene.layers.begin(), scene.layers.end());
        }
        return true;
    }

    void CheckScripts()
    {
        // kLayerCall captures the quoted layer of a click or button test. kAnimationCall captures
        // the quoted second argument of play_animation_on_layer, which is a layer, and
        // kAnimationName captures a quoted first argument as an animation.
        static const std::regex kLayerCall(
            R"((?:is_clicked_on_layer|is_button_pushed)\(\s*'([^']*)'\s*\))");
        static const std::regex kAnimationCall(
            R"(play_animation_on_layer\(\s*[^,()]+,\s*'([^']*)'\s*\))");
        // Captures the variable name and its quoted value; values are matched only when written as
        // plain quoted strings.
        static const std::regex kSetVar(R"(set_var\(\s*'([A-Za-z0-9_-]+)'\s*,\s*'([^']*)'\s*\))");
        static const std::regex kClickFunction(R"(function\s+ON_CLICK_([A-Za-z0-9_]+))");
        static const std::regex kAnimationName(R"(play_animation_on_layer\(\s*'([^']*)'\s*,)");
        static const std::regex kUseFunction(R"(function\s+ON_USE_([A-Za-z0-9_]+))");
        static const std::regex kMiniGameFunction(
            R"(function\s+ON_MINI_GAME_COMPLETE_([A-Za-z0-9_]+))");
        static const std::regex kSoundCall(
            R"((?:play_sound|play_sound_in_group|stop_sound)\(\s*'([^']*)')");
        for (const std::string& file : m_files)
        {
            if (Lower(std::filesystem::path(file).extension().string()) != ".lua")
                continue;
            std::ifstream in(m_root / Shown(file), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            // Scripts no scene lists get an unknown scope: their layer, animation and drop-zone
            // names go unchecked.
            const ScriptScope scope = ScopeOfScript(file);
            const auto requireLayer = [&](const std::string& layer)
            {
                if (scope.known && scope.layers.count(layer) == 0)
                    Miss(file, layer, "no such layer");
            };
            const auto each = [&](const std::regex& pattern, const auto& visit)
            {
                for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern);
                     it != std::sregex_iterator(); ++it)
                    visit(*it);
            };
            each(kLayerCall, [&](const std::smatch& match) { requireLayer(match[1]); });
            each(kAnimationCall, [&](const std::smatch& match) { requireLayer(match[1]); });
            each(kAnimationName,
                 [&](const std::smatch& match)
                 {
                     if (scope.known && scope.animations.count(match[1]) == 0)
                         Miss(file, match[1], "no such animation");
                 });
            // Click handlers spell "/" as "___".
            each(kClickFunction,
                 [&](const std::smatch& match)
                 {
                     std::string layer = match[1];
                     // ON_CLICK_door___knob checks the layer "door/knob".
                     ZephraEngine::ReplaceAll(layer, "___", "/");
                     requireLayer(layer);
                 });
            // Sounds, mini-games and set_var values are checked whatever the scope.
            each(kSoundCall,
                 [&](const std::smatch& match)
                 {
                     if (m_sounds.count(match[1]) == 0)
                         Miss(file, match[1], "no such sound");
                 });
            each(kUseFunction,
                 [&](const std::smatch& match) { RequireUseHandler(file, match[1], scope); });
            each(kMiniGameFunction,
                 [&](const std::smatch& match)
                 {
                     if (m_miniGames.count(match[1]) == 0)
                         Miss(file, match[1], "no such mini-game");
                 });
            each(kSetVar,
                 [&](const std::smatch& match)
                 {
                     const std::string name = match[1];
                     std::string value = match[2];
                     // Each doubled backslash in the source becomes one, as the Lua string would
                     // hold it. Searching again from at + 1 steps past the backslash that remains.
                     for (std::size_t at = value.find("\\\\"); at != std::string::npos;
                          at = value.find("\\\\", at + 1))
                         value.erase(at, 1);
                     if (name == "_go_to_place")
                         RequirePlace(file, value);
                     else if (name == "_open_subscreen" && m_subscreens.count(value) == 0)
                         Miss(file, value, "no such subscreen");
                     else if (name == "_full_screen_video_file_name")
                         RequireFile(file, "\\" + value, "no such video");
                     else if ((name == "_full_screen_video_sound_name" ||
                               name == "_play_leave_scene_sound") &&
                              !value.empty() && m_sounds.count(value) == 0)
                         Miss(file, value, "no such sound");
                 });
        }
    }

    // ON_USE_<item>_ON_<zone> runs when the item is used on a drop zone of
    // that name; names hold "_", so every split is tried.
    void RequireUseHandler(const std::string& file, const std::string& handler,
                           const ScriptScope& scope)
    {
        // For "rope_ON_old_well", the prefix "rope" is an item and "old_well" the zone. For
        // "old_key_ON_gate_ON_a", "old_key" is tried first, then "old_key_ON_gate", until a prefix
        // is an item whose zone exists.
        std::string item;
        std::string zone;
        for (std::size_t at = handler.find("_ON_"); at != std::string::npos;
             at = handler.find("_ON_", at + 1))
        {
            const std::string name = handler.substr(0, at);
            if (m_items.count(name) == 0)
            {
                // The first prefix that is not an item is kept for the report, in case no prefix
                // is an item at all.
                if (item.empty())
                    item = name;
                continue;
            }
            zone = handler.substr(at + 4);
            if (!scope.known || scope.dropZones.count(zone) != 0)
                return;
        }
        // A non-empty zone means some prefix was an item, and the last zone tried is reported.
        // Otherwise the item is, or the whole handler when it holds no "_ON_".
        if (!zone.empty())
            Miss(file, zone, "no such drop zone");
        else
            Miss(file, item.empty() ? handler : item, "no such item");
    }

    // The layers of a place's scene and its close-ups; false when unknown.
    bool LayersOfPlace(const std::string& place, std::set<std::string>& layers) const
    {
        // Only places count; a close-up's name or a stage without a resolved scene gives false,
        // and its layers go unchecked.
        const auto found = m_places.find(place);
        if (found == m_places.end() || found->second.scene.empty())
            return false;
        std::vector<std::string> scenes = found->second.subscenes;
        scenes.push_back(found->second.scene);
        return LayersOfScenes(scenes, layers);
    }

    void CheckHintSystem()
    {
        // The two gameplays each have a quest list and a navigation list, named by these suffixes.
        for (const char* gameplay : {"se", "mn"})
        {
            const std::string questFile =
                std::string("data\\hint_system\\quest_") + gameplay + ".xml";
            const std::string navigationFile =
                std::string("data\\hint_system\\navigation_") + gameplay + ".xml";
            std::set<std::string> quests;
            const pugi::xml_node questRoot = RootOf(questFile, "quests");
            // A missing list is reported once. The loops below then walk the null node and do
            // nothing.
            if (!questRoot)
                Miss(questFile, questFile, "no quest list");
            for (pugi::xml_node group : questRoot.children())
            {
                for (pugi::xml_node quest : group.children())
                    quests.insert(quest.name());
            }
            if (questRoot && quests.count(questRoot.attribute("final_quest").value()) == 0)
                Miss(questFile, questRoot.attribute("final_quest").value(), "no such quest");
            const auto requireQuests = [&](const std::string& file, const std::string& condition)
            {
                for (const std::string& word : Words(condition))
                {
                    // Words other than the operators must be quests: "a and not b" checks "a" and
                    // "b".
                    if (word != "and" && word != "or" && word != "not" && quests.count(word) == 0)
                        Miss(file, word, "no such quest");
                }
            };
            std::set<std::string> collectQuests;
            // Every item named by an inventory_item quest; the pickup check below requires one for
            // each item a navigation location's scenes give.
            for (pugi::xml_node group : questRoot.children())
            {
                for (pugi::xml_node quest : group.children())
                {
                    if (std::strcmp(quest.attribute("type").value(), "inventory_item") == 0)
                        collectQuests.insert(quest.attribute("inventory_item").value());
                }
            }
            for (pugi::xml_node group : questRoot.children())
            {
                // A group is named after a place or a close-up. Its layers are checked only for
                // places, whose scenes are known.
                RequirePlaceOrCloseUp(questFile, group.name());
                std::set<std::string> layers;
                const bool known = LayersOfPlace(group.name(), layers);
                for (pugi::xml_node quest : group.children())
                {
                    for (const char* attribute : {"click_layer", "highlight_layer", "drop_zone"})
                    {
                        const std::string layer = quest.attribute(attribute).value();
                        if (known && !layer.empty() && layers.count(layer) == 0)
                            Miss(questFile, layer, "no such layer");
                    }
                    // A condition quest's condition is over variables, not quests.
                    for (pugi::xml_node dependency : quest.child("dependency").children())
                    {
                        if (quests.count(dependency.name()) == 0)
                            Miss(questFile, dependency.name(), "no such quest");
                    }
                }
            }
            const pugi::xml_node navigation = RootOf(navigationFile, "navigation");
            if (!navigation)
                Miss(navigationFile, navigationFile, "no navigation list");
            // The hint system solves a collect quest for every item picked up.
            for (pugi::xml_node location : navigation.children())
            {
                const auto place = m_places.find(location.name());
                if (place == m_places.end())
                    continue;
                std::vector<std::string> scenes = place->second.subscenes;
                scenes.push_back(place->second.scene);
                for (const std::string& file : scenes)
                {
                    const auto scene = m_scenes.find(file);
                    if (scene == m_scenes.end())
                        continue;
                    for (const std::string& item : scene->second.pickedItems)
                    {
                        if (collectQuests.count(item) == 0)
                            Miss(questFile, item,
                                 "no inventory_item quest for an item picked in " +
                                     std::string(location.name()));
                    }
                }
            }
            // Both ends of each transition must be places or close-ups; its layer is checked in
            // the source location's scenes.
            for (pugi::xml_node location : navigation.children())
            {
                RequirePlaceOrCloseUp(navigationFile, location.name());
                std::set<std::string> layers;
                const bool known = LayersOfPlace(location.name(), layers);
                for (pugi::xml_node transition : location.children())
                {
                    RequirePlaceOrCloseUp(navigationFile, transition.name());
                    const std::string layer = transition.attribute("layer").value();
                    if (known && !layer.empty() && layers.count(layer) == 0)
                        Miss(navigationFile, layer, "no such layer");
                    requireQuests(navigationFile, transition.attribute("condition").value());
                }
            }
        }
        // A missing map file gives a null root, whose children loop does nothing.
        for (const char* names : {"data\\map\\scenes_names.xml", "data\\map\\scenes_names_mn.xml"})
        {
            for (pugi::xml_node entry : RootOf(names, "map").children())
                RequirePlace(names, entry.attribute("name").value());
        }
    }

    // Hidden-object lists and the like name layers of their stage's scene.
    void CheckSceneSideFiles()
    {
        // Side files of open scenes are skipped, since their layers are not all known.
        for (const auto& [side, sceneFile] : m_sideFiles)
        {
            const Scene& scene = m_scenes.at(sceneFile);
            if (scene.open)
                continue;
            for (const auto& [file, document] : m_xml)
            {
                // The stored side path is lower-cased, so each listed XML file is compared in
                // lower case.
                if (Lower(file) != side)
                    continue;
                ForEachElement(document->document_element(),
                               [&, &file = file](pugi::xml_node node)
                               {
                                   const std::string layer =
                                       node.attribute("layer_full_name").value();
                                   if (!layer.empty() && scene.layers.count(layer) == 0)
                                       Miss(file, layer, "no such layer");
                               });
            }
        }
    }

    // The names the game's code asks for; a miss names the class that asks.
    void CheckCodeNames()
    {
        using TheGame::Content::ContentKind;
        // A count of 0 asks for the name itself. A count of 3 asks for name0, name1 and name2.
        for (const TheGame::Content::RequiredName& required : TheGame::Content::kRequiredNames)
        {
            std::vector<std::string> names;
            if (required.count == 0)
                names.push_back(required.name);
            for (std::uint32_t i = 0; i < required.count; ++i)
                names.push_back(required.name + std::to_string(i));
            for (const std::string& name : names)
            {
                const auto require = [&](const std::set<std::string>& known, const char* what)
                {
                    if (known.count(name) == 0)
                        Miss(required.user, name, what);
                };
                switch (required.kind)
                {
                case ContentKind::Shader:
                    require(m_shaders, "no such shader");
                    break;
                case ContentKind::Model:
                    require(m_models, "no such model");
                    break;
                case ContentKind::Particles:
                    require(m_particles, "no such particle system");
                    break;
                case ContentKind::TexturePack:
                    require(m_texturePacks, "no such texture pack");
                    break;
                case ContentKind::Sound:
                    require(m_sounds, "no such sound");
                    break;
                case ContentKind::Text:
                    require(m_texts, "no such text key");
                    break;
                case ContentKind::Font:
                    require(m_fonts, "no such font");
                    break;
                case ContentKind::File:
                    // A File name is a path from the root and is required to exist as written,
                    // regardless of case.
                    if (!Exists(name))
                        Miss(required.user, Shown(name), "no such file");
                    break;
                }
            }
        }
    }

    // A location's close-ups lie 500 GUI layers apart over its scene (the
    // subscreens are counted through the whole location), each with its own
    // layers, all inside the interface's container for the location. The
    // interface's container for the rest of play (the HUD, the inventory bar
    // and its pop-up) must lie above them all, or an open close-up covers it.
    void CheckCloseUpDepths()
    {
        // room is the counter at the play container minus the counter at the location container.
        // reach is the highest of the scene's depth and 500 times (i + 1) plus the depth of the
        // i-th close-up. With room 2000, a second close-up whose layers count 998 reaches 1000 +
        // 998 + 2 = 2000 and is reported.
        const std::string interface = "data\\ui\\gui_loaded.xml";
        const pugi::xml_node layers = RootOf(interface, "gui_loaded").child("layers");
        if (!layers.child(kLocationContainer) || !layers.child(kPlayContainer))
            return;
        const std::int64_t room =
            DepthCounter(layers, kPlayContainer) - DepthCounter(layers, kLocationContainer);
        for (const auto& [name, place] : m_places)
        {
            std::int64_t reach = SceneDepth(place.scene);
            for (std::size_t i = 0; i < place.subscenes.size(); ++i)
                reach = std::max(reach, kCloseUpLayers * static_cast<std::int64_t>(i + 1) +
                                            SceneDepth(place.subscenes[i]));
            // Every place that overflows adds the same miss, and Run's sort and unique keep one.
            if (reach >= room)
                Miss(interface, kPlayContainer, "lies under a location's close-ups");
        }
    }

    // The interface's menu screen (Guide, Credits) lies over the main menu's
    // picture; each window of the main menu must lie above all of it, or its
    // backdrop leaves those buttons showing.
    void CheckMenuWindowDepths()
    {
        const std::string interface = "data\\ui\\gui_loaded.xml";
        const pugi::xml_node layers = RootOf(interface, "gui_loaded").child("layers");
        const pugi::xml_node screen = layers.child(kMenuScreen);
        const auto found =
            std::find_if(m_scenes.begin(), m_scenes.end(),
                         [](const auto& scene) { return Lower(scene.first) == Lower(kMainMenu); });
        if (!screen || !layers.child(kMenuContainer) || found == m_scenes.end())
            return;
        // The counter at the menu screen includes the screen itself; the walk below adds each of
        // its nested layers, so screenTop is its topmost one.
        std::int64_t screenTop = DepthCounter(layers, kMenuScreen);
        ForEachElement(screen, [&screenTop](pugi::xml_node node)
                       { screenTop += 1 + node.attribute("extra_height").as_llong(); });
        const std::int64_t container = DepthCounter(layers, kMenuContainer);
        const pugi::xml_node menuLayers =
            found->second.expanded->document_element().child("layers");
        // The later windows lie above the first.
        for (pugi::xml_node window : menuLayers.children())
        {
            const std::string name = window.name();
            // Only the first window other than window_main_menu is compared, and the return ends
            // the check there.
            if (name.rfind("window_", 0) != 0 || name == "window_main_menu")
                continue;
            // The window's depth within the main menu scene is added to the menu container's
            // counter and must exceed the screen's topmost layer.
            if (container + DepthCounter(menuLayers, window.name()) <= screenTop)
                Miss(kMainMenu, name, "lies under the interface's menu screen");
            return;
        }
    }

    // How far a scene's layers reach over its window: its last layer, and
    // the top window above it.
    std::int64_t SceneDepth(const std::string& file) const
    {
        // A scene that is not known reaches no depth.
        const auto found = m_scenes.find(file);
        if (found == m_scenes.end())
            return 0;
        return DepthCounter(found->second.expanded->document_element().child("layers")) + 2;
    }

    static constexpr const char* kLocationContainer = "window_game_logic_bottom";
    static constexpr const char* kPlayContainer = "window_game_logic_upper";
    // The same step as SubscreenManager::kLayerStep, the distance between successive close-ups.
    static constexpr std::int64_t kCloseUpLayers = 500;
    static constexpr const char* kMenuContainer = "window_main_menu_bottom";
    static constexpr const char* kMenuScreen = "menu_screen";
    static constexpr const char* kMainMenu = "data\\ui\\main_menu_loaded_mn.xml";

    std::filesystem::path m_root;
    std::vector<std::string> m_files;
    std::set<std::string> m_lowerFiles;
    std::set<std::string> m_lowerFolders;
    // Files other scenes include, which IsIncludeOnly reads.
    std::set<std::string> m_includedFiles; // lower-cased
    // Parsed documents keyed by the listing's spelling; files that failed to parse are absent.
    std::map<std::string, std::unique_ptr<pugi::xml_document>> m_xml;
    std::set<std::string> m_shaders;
    std::set<std::string> m_models;
    std::set<std::string> m_particles;
    std::set<std::string> m_texturePacks;
    std::map<std::string, std::string> m_packFiles;            // pack name -> file
    std::map<std::string, std::set<std::string>> m_packLayers; // by pack file
    std::set<std::string> m_texts;
    std::set<std::string> m_sounds;
    std::set<std::string> m_playlists;
    std::set<std::string> m_cursors;
    std::set<std::string> m_fonts;
    std::set<std::string> m_items;
    std::set<std::string> m_subscreens;
    std::set<std::string> m_miniGames;
    std::map<std::string, std::set<std::string>> m_listShaders;  // by lower-cased list
    std::map<std::string, std::set<std::string>> m_stageShaders; // by location scene
    // Keyed by the listed XML path; only files whose root has a layers section.
    std::map<std::string, Scene> m_scenes;
    // Lower-cased script path to the scene files that list it.
    std::map<std::string, std::vector<std::string>> m_scriptScenes;
    // Keyed by the stage's place name.
    std::map<std::string, Place> m_places;
    std::vector<std::pair<std::string, std::string>> m_sideFiles; // lower-cased file, scene
    std::vector<ContentMiss> m_misses;
};

} // namespace

ContentLint::ContentLint(std::filesystem::path root) : m_root(std::move(root)) {}

std::vector<ContentMiss> ContentLint::Check() const
{
    // A fresh Checker per call, so every call reads the folder again.
    return Checker(m_root).Run();
}

std::string ContentLint::Describe(const ContentMiss& miss)
{
    // For example: "data/ui/a.xml: no such sound 'click'".
    return miss.file + ": " + miss.what + " '" + miss.name + "'";
}

// A PNG keeps its width and height as big-endian 32-bit values right after the eight-byte
// signature and the IHDR chunk header, at bytes 16 and 20. A JPEG is walked segment by segment
// from its start marker to the first start-of-frame.
bool ContentLint::PictureSize(const std::vector<std::uint8_t>& bytes, std::uint32_t& width,
                              std::uint32_t& height)
{
    // Combines two bytes as a big-endian 16-bit value; two calls build each PNG 32-bit size.
    const auto big16 = [&bytes](std::size_t at)
    { return std::uint32_t(bytes[at] << 8 | bytes[at + 1]); };
    static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 24 && std::equal(std::begin(kPng), std::end(kPng), bytes.begin()))
    {
        width = big16(16) << 16 | big16(18);
        height = big16(20) << 16 | big16(22);
        return true;
    }
    // A JPEG starts with FF D8; anything else is not a picture the check reads.
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    std::size_t at = 2;
    // at + 9 below the size keeps the reads up to the width bytes inside the buffer. A byte other
    // than FF where a marker should be ends the walk with false.
    while (at + 9 < bytes.size() && bytes[at] == 0xFF)
    {
        const std::uint8_t marker = bytes[at + 1];
        // Start-of-frame markers, but the huffman table, arithmetic and restart ones.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        {
            // A start-of-frame segment holds a precision byte after its length, then height and
            // then width.
            height = big16(at + 5);
            width = big16(at + 7);
            return true;
        }
        // A segment's length counts its own two bytes but not the marker. A length of 16 moves at
        // forward by 18.
        at += 2 + big16(at + 2);
    }
    return false;
}

} // namespace SampleContent
