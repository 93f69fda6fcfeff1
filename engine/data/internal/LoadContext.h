#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class AssetDatabase;
class DataNode;
class Registry;
class RefScope;

/// State shared by the readers of one file: where errors go, which ids references may use.
class LoadContext
{
public:
    LoadContext(AssetDatabase& assets, std::string file, std::vector<std::string>& errors);

    Registry& GetRegistry() const;
    AssetDatabase& Assets() const { return *m_assets; }
    /// The file as messages show it.
    const std::string& File() const { return m_file; }

    /// Records "file: path: message".
    void Error(const DataNode& at, std::string_view message);
    void Error(std::string_view path, std::string_view message);
    /// Appends errors of another file, skipping ones already recorded.
    void Append(const std::vector<std::string>& errors);
    std::size_t ErrorCount() const { return m_errors->size(); }
    std::vector<std::string>& Errors() { return *m_errors; }

    /// Ids that {"ref": id} may use; null where no references are allowed (asset files).
    const RefScope* Scope() const { return m_scope; }
    void SetScope(const RefScope* scope) { m_scope = scope; }

private:
    AssetDatabase* m_assets;
    std::string m_file;
    std::vector<std::string>* m_errors;
    const RefScope* m_scope = nullptr;
};

/// Appends `from` to `to`, skipping messages `to` holds already.
void AppendUnique(std::vector<std::string>& to, const std::vector<std::string>& from);

} // namespace engine
