#include "engine/data/internal/JsonFile.h"

#include <fstream>
#include <sstream>

namespace engine
{

std::shared_ptr<const Json> ReadJsonFile(const std::string& file, std::vector<std::string>& errors)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        errors.push_back(file + ": cannot open the file");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try
    {
        return std::make_shared<const Json>(Json::parse(text.str()));
    }
    catch (const Json::parse_error& e)
    {
        // Drop the library's "[json.exception...] " prefix; keep "parse error at line L, column C: ...".
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        errors.push_back(file + ": " + what);
        return nullptr;
    }
}

} // namespace engine
