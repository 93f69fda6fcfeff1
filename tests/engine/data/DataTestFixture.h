/*
 * Gives each test its own copy of the fixtures in a temporary folder, with a registry, an asset
 * database and a runtime that live as long as that test. The constructor registers the test types,
 * copies the files, points the database at the copy and empties the shared event log; the
 * destructor deletes the folder. A test can add content with Write, calls Install before it loads
 * scenes by name, and then finds what was built by name path.
 */
#pragma once
// A fresh copy of fixtures/ as the content folder, a local registry and asset database, a runtime.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneData.h"
#include "tests/engine/data/DataTestTypes.h"

namespace datatest
{

namespace fs = std::filesystem;

inline fs::path FixtureDir()
{
    // Taken from the path the compiler was given for this header, so a relative one would depend
    // on the working directory.
    return fs::path(__FILE__).parent_path() / "fixtures";
}

class DataTest : public ::testing::Test
{
protected:
    DataTest()
    {
        RegisterTestTypes(m_registry);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Names of parameterized tests contain slashes, as in "AllTypes/FieldValueTest", and would
        // otherwise make nested folders.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        m_root = fs::temp_directory_path() / ("metro-data-" + std::to_string(::getpid()) + "-" + name);
        // A folder left by an earlier process with the same id would mix stale files into the
        // copy.
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        fs::copy(FixtureDir(), m_root, fs::copy_options::recursive);
        m_assets.SetContentRoot(m_root.string());
        Events().clear();
    }
    ~DataTest() override
    {
        // The overload with an error code does not throw, and an exception leaving a destructor
        // would end the whole test run.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    void Write(const std::string& contentPath, const std::string& text)
    {
        fs::create_directories((m_root / contentPath).parent_path());
        std::ofstream(m_root / contentPath) << text;
    }
    std::string FileOf(const std::string& contentPath) const { return m_assets.FullPath(contentPath); }

    void Install()
    {
        std::vector<std::string> errors;
        // A failed ASSERT returns from Install only; the caller carries on unless it checks
        // HasFatalFailure.
        ASSERT_TRUE(InstallSceneData(m_runtime.Scenes(), m_assets, m_root.string(), errors))
            << Joined(errors);
    }
    Scene& Active() { return m_runtime.Scenes().GetActiveScene(); }
    /// The object at a path of names from a root of the active scene ("W1/Head").
    SceneObject* At(const std::string& path)
    {
        // For "W1/Head" the root is "W1" and the rest is "Head"; without a slash the whole path is
        // the root name.
        const std::size_t slash = path.find('/');
        const std::string rootName = path.substr(0, slash);
        std::vector<SceneObject*> roots;
        Active().GetRootObjects(roots);
        for (SceneObject* r : roots)
            if (r->Name() == rootName)
            {
                if (slash == std::string::npos) return r;
                Transform* t = r->GetTransform().Find(path.substr(slash + 1));
                return t ? &t->GetObject() : nullptr;
            }
        return nullptr;
    }
    template <class T> T* ComponentAt(const std::string& path)
    {
        SceneObject* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string out;
        for (const auto& l : lines)
            out += l + "\n";
        return out;
    }
    static bool HasError(const std::vector<std::string>& errors, const std::string& prefix,
                         const std::string& message)
    {
        // rfind from position 0 is a starts-with test.
        for (const auto& e : errors)
            if (e.rfind(prefix, 0) == 0 && e.find(message) != std::string::npos) return true;
        return false;
    }
    static std::size_t IndexOf(const std::string& event)
    {
        const auto& ev = Events();
        for (std::size_t i = 0; i < ev.size(); ++i)
            if (ev[i] == event) return i;
        return static_cast<std::size_t>(-1);
    }

    Registry m_registry;
    Runtime m_runtime;
    // Takes m_registry by name, so it must stay declared after it.
    AssetDatabase m_assets{m_registry};
    fs::path m_root;
};

} // namespace datatest
