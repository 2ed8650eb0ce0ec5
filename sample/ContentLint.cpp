#include "sample/ContentLint.h"

#include <algorithm>
#include <cstring>
#include <fstream>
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

namespace SampleContent
{
namespace
{

std::string Lower(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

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

std::string Join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

// The words of a list such as accepts_items="key, rope".
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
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
    for (; node && node != top; node = node.parent())
        path = path.empty() ? std::string(node.name()) : std::string(node.name()) + "/" + path;
    return path;
}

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

// A scene: its layer paths and the scripts it runs.
struct Scene
{
    std::set<std::string> layers;
    std::vector<std::string> scripts;
    // Layers come from an included file too: they are not all known here.
    bool open = false;
};

struct Place
{
    std::string scene;                  // the stage's scene file
    std::vector<std::string> subscenes; // its close-ups' scene files
};

class Checker
{
public:
    explicit Checker(const std::filesystem::path& root) : m_root(root) {}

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
        CheckScripts();
        CheckHintSystem();
        CheckSceneSideFiles();
        std::sort(m_misses.begin(), m_misses.end(),
                  [](const ContentMiss& a, const ContentMiss& b)
                  { return std::tie(a.file, a.name, a.what) < std::tie(b.file, b.name, b.what); });
        m_misses.erase(std::unique(m_misses.begin(), m_misses.end()), m_misses.end());
        return m_misses;
    }

private:
    void Miss(const std::string& file, const std::string& name, const std::string& what)
    {
        m_misses.push_back({Shown(file), name, what});
    }

    bool Exists(const std::string& path) const { return m_lowerFiles.count(Lower(path)) != 0; }
    bool FolderExists(const std::string& path) const
    {
        return m_lowerFolders.count(Lower(path)) != 0;
    }

    // The canonical form of a path the content names; empty after a miss.
    std::string Checked(const std::string& file, const std::string& value)
    {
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

    // A file named from file: beside it, or from the base folder.
    void RequireFile(const std::string& file, const std::string& value, const char* what)
    {
        const std::string checked = Checked(file, value);
        if (checked.empty())
            return;
        const bool fromRoot = checked[0] == '\\';
        const std::string plain = fromRoot ? checked.substr(1) : checked;
        if (Exists(plain))
            return;
        if (!fromRoot)
        {
            try
            {
                if (Exists(ZephraEngine::CheckContentPath(Join(FolderOf(file), plain))))
                    return;
            }
            catch (const ZephraEngine::Error&)
            {
            }
        }
        Miss(file, value, what);
    }

    void RequireSafeName(const std::string& file, const std::string& name, const char* kind)
    {
        if (!ZephraEngine::IsSafeFileName(ZephraEngine::NarrowToWide(name)))
            Miss(file, name, std::string(kind) + " is not a safe file name");
    }

    void ListFiles()
    {
        std::error_code error;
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
        std::sort(m_files.begin(), m_files.end());
    }

    void ParseXml()
    {
        for (const std::string& file : m_files)
        {
            if (Lower(std::filesystem::path(file).extension().string()) != ".xml")
                continue;
            auto document = std::make_unique<pugi::xml_document>();
            const pugi::xml_parse_result parsed =
                document->load_file((m_root / Shown(file)).c_str());
            if (!parsed)
            {
                Miss(file, parsed.description(), "does not parse");
                continue;
            }
            m_xml.emplace(file, std::move(document));
        }
    }

    pugi::xml_node Root(const std::string& file) const
    {
        const auto found = m_xml.find(file);
        return found == m_xml.end() ? pugi::xml_node() : found->second->document_element();
    }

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
        for (const auto& [file, document] : m_xml)
        {
            if (std::strcmp(document->document_element().name(), "resources") == 0)
                ReadResourceNode(file, document->document_element(), "");
        }
    }

    void ReadResourceNode(const std::string& file, pugi::xml_node node, const std::string& prefix)
    {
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
        if (element == "shader")
        {
            m_shaders.insert(name);
            m_listShaders[Lower(file)].insert(name);
            const std::string texture = node.attribute("texture_name").value();
            if (!texture.empty())
                RequireTexture(file, node, texture);
            return;
        }
        if (element == "model")
            m_models.insert(name);
        else if (element == "particles")
            m_particles.insert(name);
        else if (element == "texture_pack")
            m_texturePacks.insert(name);
        else
            return;
        // Without file_name an entry names its list.
        if (const char* value = node.attribute("file_name").value(); value[0] != '\0')
            RequireFile(file, value, ("no such " + element + " file").c_str());
    }

    // A texture is any picture the engine reads under the name; frames
    // count from 0.
    void RequireTexture(const std::string& file, pugi::xml_node node, const std::string& texture)
    {
        const std::string checked = Checked(file, texture);
        if (checked.empty())
            return;
        std::string base = checked[0] == '\\' ? checked.substr(1) : Join(FolderOf(file), checked);
        const bool frames = node.attribute("frame_count").as_uint(1) > 1 &&
                            std::string(node.attribute("net_size").as_string("1 1")) == "1 1";
        if (frames)
            base += "0";
        for (const char* extension : {".dds", ".jpg", ".tga", ".png", ".bmp"})
        {
            if (Exists(base + extension))
                return;
        }
        Miss(file, texture, "no such texture");
    }

    // Texts, sounds, cursors, fonts, playlists and items: the names other
    // files may use.
    void ReadNames()
    {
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
                               if (file[0] == '\0')
                                   return;
                               m_sounds.insert(ElementPath(node, audio));
                               RequireFile(audioList, file, "no such sound file");
                           });
        }
        // The GUI's sounds are named from the base folder.
        const std::string guiList = "data\\audio\\gui_sounds.xml";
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
        for (const auto& [file, document] : m_xml)
        {
            const pugi::xml_node root = document->document_element();
            const pugi::xml_node layers = root.child("layers");
            if (!layers)
                continue;
            Scene& scene = m_scenes[file];
            scene.open = root.attribute("include") || layers.attribute("include");
            ForEachElement(layers, [&](pugi::xml_node node)
                           { scene.layers.insert(ElementPath(node, layers)); });
            // Any element of the list names a script.
            for (pugi::xml_node script : root.child("scripts").children())
            {
                if (script.type() != pugi::node_element)
                    continue;
                const std::string name = script.attribute("file_name").value();
                const std::string checked = Checked(file, name);
                if (checked.empty())
                    continue;
                const std::string path =
                    checked[0] == '\\' ? checked.substr(1) : Join(FolderOf(file), checked);
                scene.scripts.push_back(path);
                m_scriptScenes[Lower(path)].push_back(file);
            }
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
        if (!ZephraEngine::IsSafeFileName(ZephraEngine::NarrowToWide(folder)))
        {
            Miss(levels, folder, "scene folder is not a safe file name");
            return {};
        }
        const std::string checked = Checked(levels, file);
        if (checked.empty())
            return {};
        const std::string path = "data\\scenes\\" + folder + "\\" + checked;
        for (const auto& [scene, layers] : m_scenes)
        {
            if (Lower(scene) == Lower(path))
                return scene;
        }
        Miss(levels, Shown(path), "no such scene");
        return {};
    }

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
                Place& place = m_places[name];
                place.scene = SceneOfEntry(levels, stage, "stage", name);
                const std::string folder = stage.attribute("scene_folder").value();
                for (const char* side : {"items_file", "hints_file", "glints_file"})
                {
                    const std::string file = stage.attribute(side).value();
                    if (file.empty())
                        continue;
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
                    const auto found = m_listShaders.find(Lower(
                        !checked.empty() && checked[0] == '\\' ? checked.substr(1) : checked));
                    if (found != m_listShaders.end())
                        shaders.insert(found->second.begin(), found->second.end());
                }
                if (const char* playlist = stage.attribute("playlist").value();
                    playlist[0] != '\0' && m_playlists.count(playlist) == 0)
                    Miss(levels, playlist, "no such playlist");
                ReadSubscreens(levels, stage.child("subscreens"), place);
                if (!place.scene.empty())
                    m_stageShaders[place.scene].insert(shaders.begin(), shaders.end());
                for (const std::string& scene : place.subscenes)
                    m_stageShaders[scene].insert(shaders.begin(), shaders.end());
                for (pugi::xml_node game : stage.child("mini_games").children())
                {
                    RequireSafeName(levels, game.name(), "mini-game");
                    m_miniGames.insert(game.name());
                }
            }
            const std::string start = level.attribute("start_place").value();
            if (places.count(start) == 0)
                Miss(levels, start, "start place is no stage of its level");
        }
    }

    // Names any file may give by attribute.
    void CheckAttributes()
    {
        static const char* const kPaths[] = {"file_name",  "texture_name", "image",
                                             "src",        "effect_file",  "scene_file",
                                             "items_file", "hints_file",   "glints_file"};
        // Named, not bound: the lambdas below capture them.
        for (const auto& entry : m_xml)
        {
            const std::string& file = entry.first;
            const pugi::xml_document* document = entry.second.get();
            const bool resources =
                std::strcmp(document->document_element().name(), "resources") == 0;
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
                               const std::string image = node.attribute("image").value();
                               if (!image.empty())
                                   RequireFile(file, image, "no such file");
                               // The guide's pictures are names in its screens
                               // folder.
                               const std::string source = node.attribute("src").value();
                               if (std::strcmp(node.name(), "img") == 0 && !source.empty())
                               {
                                   RequireSafeName(file, source, "picture");
                                   if (!Exists(Join(FolderOf(file), "screens\\" + source)))
                                       Miss(file, source, "no such picture");
                               }
                           });
        }
    }

    void CheckAttribute(const std::string& file, pugi::xml_attribute attribute, bool resources,
                        bool texts)
    {
        const std::string name = attribute.name();
        const std::string value = attribute.value();
        const auto require = [&](const std::set<std::string>& known, const char* what)
        {
            if (!value.empty() && known.count(value) == 0)
                Miss(file, value, what);
        };
        if (name == "shader" && !resources)
        {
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
        if (m_places.count(place) == 0 && m_subscreens.count(place) == 0)
            Miss(file, place, "no such place");
    }

    // Layer attributes that name another layer of the same scene.
    void CheckScenes()
    {
        for (const auto& entry : m_scenes)
        {
            const std::string& file = entry.first;
            const Scene& scene = entry.second;
            if (scene.open)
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

    // The layers of every scene that runs script; false when one of them is
    // open.
    bool LayersOfScript(const std::string& script, std::set<std::string>& layers) const
    {
        const auto found = m_scriptScenes.find(Lower(script));
        if (found == m_scriptScenes.end())
            return false;
        return LayersOfScenes(found->second, layers);
    }

    // The layers of all the scenes; false when one of them is open.
    bool LayersOfScenes(const std::vector<std::string>& files, std::set<std::string>& layers) const
    {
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
        static const std::regex kLayerCall(
            R"((?:is_clicked_on_layer|is_button_pushed)\(\s*'([^']*)'\s*\))");
        static const std::regex kAnimationCall(
            R"(play_animation_on_layer\(\s*[^,()]+,\s*'([^']*)'\s*\))");
        static const std::regex kSetVar(R"(set_var\(\s*'([A-Za-z0-9_-]+)'\s*,\s*'([^']*)'\s*\))");
        static const std::regex kClickFunction(R"(function\s+ON_CLICK_([A-Za-z0-9_]+))");
        static const std::regex kUseFunction(R"(function\s+ON_USE_([A-Za-z0-9_]+?)_ON_)");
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
            std::set<std::string> layers;
            const bool known = LayersOfScript(file, layers);
            const auto requireLayer = [&](const std::string& layer)
            {
                if (known && layers.count(layer) == 0)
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
            // Click handlers spell "/" as "___".
            each(kClickFunction,
                 [&](const std::smatch& match)
                 {
                     std::string layer = match[1];
                     for (std::size_t at = layer.find("___"); at != std::string::npos;
                          at = layer.find("___", at + 1))
                         layer.replace(at, 3, "/");
                     requireLayer(layer);
                 });
            each(kSoundCall,
                 [&](const std::smatch& match)
                 {
                     if (m_sounds.count(match[1]) == 0)
                         Miss(file, match[1], "no such sound");
                 });
            each(kUseFunction,
                 [&](const std::smatch& match)
                 {
                     if (m_items.count(match[1]) == 0)
                         Miss(file, match[1], "no such item");
                 });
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

    // The layers of a place's scene and its close-ups; false when unknown.
    bool LayersOfPlace(const std::string& place, std::set<std::string>& layers) const
    {
        const auto found = m_places.find(place);
        if (found == m_places.end() || found->second.scene.empty())
            return false;
        std::vector<std::string> scenes = found->second.subscenes;
        scenes.push_back(found->second.scene);
        return LayersOfScenes(scenes, layers);
    }

    void CheckHintSystem()
    {
        for (const char* gameplay : {"se", "mn"})
        {
            const std::string questFile =
                std::string("data\\hint_system\\quest_") + gameplay + ".xml";
            const std::string navigationFile =
                std::string("data\\hint_system\\navigation_") + gameplay + ".xml";
            std::set<std::string> quests;
            const pugi::xml_node questRoot = RootOf(questFile, "quests");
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
                    if (word != "and" && word != "or" && word != "not" && quests.count(word) == 0)
                        Miss(file, word, "no such quest");
                }
            };
            for (pugi::xml_node group : questRoot.children())
            {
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
                    requireQuests(questFile, quest.attribute("condition").value());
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
        for (const char* names : {"data\\map\\scenes_names.xml", "data\\map\\scenes_names_mn.xml"})
        {
            for (pugi::xml_node entry : RootOf(names, "map").children())
                RequirePlace(names, entry.attribute("name").value());
        }
    }

    // Hidden-object lists and the like name layers of their stage's scene.
    void CheckSceneSideFiles()
    {
        for (const auto& [side, sceneFile] : m_sideFiles)
        {
            const Scene& scene = m_scenes.at(sceneFile);
            if (scene.open)
                continue;
            for (const auto& [file, document] : m_xml)
            {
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

    std::filesystem::path m_root;
    std::vector<std::string> m_files;
    std::set<std::string> m_lowerFiles;
    std::set<std::string> m_lowerFolders;
    std::map<std::string, std::unique_ptr<pugi::xml_document>> m_xml;
    std::set<std::string> m_shaders;
    std::set<std::string> m_models;
    std::set<std::string> m_particles;
    std::set<std::string> m_texturePacks;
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
    std::map<std::string, Scene> m_scenes;
    std::map<std::string, std::vector<std::string>> m_scriptScenes;
    std::map<std::string, Place> m_places;
    std::vector<std::pair<std::string, std::string>> m_sideFiles; // lower-cased file, scene
    std::vector<ContentMiss> m_misses;
};

} // namespace

ContentLint::ContentLint(std::filesystem::path root) : m_root(std::move(root)) {}

std::vector<ContentMiss> ContentLint::Check() const
{
    return Checker(m_root).Run();
}

std::string ContentLint::Describe(const ContentMiss& miss)
{
    return miss.file + ": " + miss.what + " '" + miss.name + "'";
}

} // namespace SampleContent
