/*
 * Reads the scene list of a build from a JSON file and accepts it whole or not at all. Entries are
 * checked one by one into a local list, and errors are gathered rather than stopping at the first
 * bad entry. The caller's names are replaced only when this call added no error.
 */
#include "engine/data/BuildList.h"

#include <set>

#include "engine/data/internal/DataNode.h"
#include "engine/data/internal/JsonFile.h"

namespace engine
{

bool BuildList::Load(const std::string& file, std::vector<std::string>& names,
                     std::vector<std::string>& errors)
{
    // The caller's list may already hold errors, so success is judged by growth, not by emptiness.
    const std::size_t before = errors.size();
    std::shared_ptr<const Json> doc = ReadJsonFile(file, errors);
    if (!doc) return false;
    auto error = [&](const std::string& path, const std::string& message)
    { errors.push_back(file + ": " + (path.empty() ? "/" : path) + ": " + message); };
    const Json* scenes = doc->is_object() && doc->contains("scenes") ? &(*doc)["scenes"] : nullptr;
    if (!scenes || !scenes->is_array())
    {
        error(scenes ? "/scenes" : "", "expected {\"scenes\": [names...]}");
        return false;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "scenes") error("/" + it.key(), "unknown key \"" + it.key() + "\"");
    if (scenes->empty()) error("/scenes", "the list is empty: the game has no scene to start");
    std::vector<std::string> read;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < scenes->size(); ++i)
    {
        const Json& n = (*scenes)[i];
        // The index is the position in the file: ["A", "B", "A"] reports the repeat at /scenes/2.
        const std::string path = "/scenes/" + std::to_string(i);
        // Empty strings are caught first, so the [0] below has a character to read.
        if (!n.is_string() || n.get<std::string>().empty())
            error(path, "expected a scene name, got " + n.dump().substr(0, 80));
        else if (n.get<std::string>().find_first_of("/\\") != std::string::npos ||
                 n.get<std::string>()[0] == '.')
            error(path, "scene name \"" + n.get<std::string>() + "\" is a path; name a file in scenes/");
        else if (!seen.insert(n.get<std::string>()).second)
            error(path, "scene \"" + n.get<std::string>() + "\" is listed twice");
        else
            read.push_back(n.get<std::string>());
    }
    if (errors.size() != before) return false;
    names = std::move(read);
    return true;
}

} // namespace engine
