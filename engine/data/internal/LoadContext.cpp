#include "engine/data/internal/LoadContext.h"

#include <algorithm>

#include "engine/data/AssetDatabase.h"
#include "engine/data/internal/DataNode.h"

namespace engine
{

LoadContext::LoadContext(AssetDatabase& assets, std::string file, std::vector<std::string>& errors)
    : m_assets(&assets), m_file(std::move(file)), m_errors(&errors)
{
}

Registry& LoadContext::GetRegistry() const
{
    return m_assets->GetRegistry();
}

void LoadContext::Error(const DataNode& at, std::string_view message)
{
    Error(at.Path(), message);
}

void LoadContext::Error(std::string_view path, std::string_view message)
{
    std::string line = m_file;
    line += ": ";
    line += path.empty() ? std::string_view("/") : path;
    line += ": ";
    line += message;
    AppendUnique(*m_errors, {line});
}

void LoadContext::Append(const std::vector<std::string>& errors)
{
    AppendUnique(*m_errors, errors);
}

void AppendUnique(std::vector<std::string>& to, const std::vector<std::string>& from)
{
    // Only the first messages are searched for repeats, so a file with a huge number of broken
    // entries costs linear time; every error is still recorded, as callers count them.
    constexpr std::size_t k_Searched = 256;
    for (const auto& e : from)
    {
        const auto end = to.begin() + static_cast<std::ptrdiff_t>(std::min(to.size(), k_Searched));
        if (std::find(to.begin(), end, e) == end) to.push_back(e);
    }
}

} // namespace engine
