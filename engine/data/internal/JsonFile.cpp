#include "engine/data/internal/JsonFile.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine
{

namespace
{

// Deeper content is no scene anyone writes, and copying or walking it would exhaust the stack.
constexpr int k_MaxDepth = 200;

// Line of the first bracket past the depth limit, or 0 when the text stays within it.
int LineTooDeep(const std::string& text)
{
    int depth = 0;
    int line = 1;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '\n') ++line;
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > k_MaxDepth) return line;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return 0;
}

// Drops the library's "[json.exception...] " prefix; keeps "parse error at line L, column C: ...".
std::string Reason(const std::string& what)
{
    const auto p = what.find("] ");
    return p == std::string::npos ? what : what.substr(p + 2);
}

} // namespace

std::shared_ptr<const Json> ReadJsonFile(const std::string& file, std::vector<std::string>& errors)
{
    // A FIFO or a device would block the read for ever.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
    {
        errors.push_back(
            file + (std::filesystem::exists(file, ec) ? ": not a regular file" : ": cannot open the file"));
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        errors.push_back(file + ": cannot open the file");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    if (const int line = LineTooDeep(content))
    {
        errors.push_back(file + ": nested more than " + std::to_string(k_MaxDepth) + " levels deep at line " +
                         std::to_string(line));
        return nullptr;
    }
    try
    {
        return std::make_shared<const Json>(Json::parse(content));
    }
    catch (const Json::exception& e) // parse errors, and numbers too large for a double
    {
        errors.push_back(file + ": " + Reason(e.what()));
        return nullptr;
    }
}

} // namespace engine
