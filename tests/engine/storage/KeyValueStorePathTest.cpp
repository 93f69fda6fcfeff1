// Where the store lives: command line, then environment, then the XDG data folder or the home folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace
{

namespace fs = std::filesystem;
using engine::KeyValueStore;

/// Sets or unsets an environment variable for the life of the guard, then restores it.
class EnvGuard
{
public:
    // The old value is copied into a string before the change, because setenv and unsetenv may
    // invalidate what getenv returned. The optional keeps an unset variable apart from an empty
    // one, so each is restored as it was.
    EnvGuard(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name); old != nullptr) m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after another guard had set it.
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* m_name;
    std::optional<std::string> m_old;
};

struct PathCase
{
    const char* name;
    std::string cli;
    std::optional<std::string> prefsEnv;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    fs::path expected;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.name;
}

class ResolvePathTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(ResolvePathTest, PicksTheFirstGivenSource)
{
    const PathCase& c = GetParam();
    // All three variables are set or unset in each case, so the environment of the machine running
    // the test has no influence.
    EnvGuard prefs("METRO_FLING_PREFS", c.prefsEnv);
    EnvGuard xdg("XDG_DATA_HOME", c.xdgDataHome);
    EnvGuard home("HOME", c.home);
    EXPECT_EQ(KeyValueStore::ResolvePath(c.cli), c.expected);
    // The expected path is the default one only if neither override is given, and an empty
    // variable counts as not given.
    if (!c.cli.empty() || !c.prefsEnv.value_or("").empty()) return;
    EXPECT_EQ(KeyValueStore::DefaultPath(), c.expected) << "without overrides the default is used";
}

// The data folder /xdg/data gets metro-fling/prefs.sqlite appended; a home folder gets
// .local/share in between.
const fs::path k_xdgPath = "/xdg/data/metro-fling/prefs.sqlite";
const fs::path k_homePath = "/home/player/.local/share/metro-fling/prefs.sqlite";

// Relative paths are treated differently by source: from the command line they are used as given,
// from XDG_DATA_HOME they are ignored in favour of the home folder.
INSTANTIATE_TEST_SUITE_P(
    Sources, ResolvePathTest,
    ::testing::Values(PathCase{"CommandLineWinsOverEverything", "/cli/p.sqlite", "/env/p.sqlite", "/xdg/data",
                               "/home/player", "/cli/p.sqlite"},
                      PathCase{"RelativeCommandLineKeptAsGiven", "my/p.sqlite", "/env/p.sqlite", std::nullopt,
                               "/home/player", "my/p.sqlite"},
                      PathCase{"EnvironmentWinsOverDefault", "", "/env/p.sqlite", "/xdg/data", "/home/player",
                               "/env/p.sqlite"},
                      PathCase{"EmptyEnvironmentIsIgnored", "", "", "/xdg/data", "/home/player", k_xdgPath},
                      PathCase{"XdgDataHomeBeforeHome", "", std::nullopt, "/xdg/data", "/home/player",
                               k_xdgPath},
                      PathCase{"HomeWithoutXdg", "", std::nullopt, std::nullopt, "/home/player", k_homePath},
                      PathCase{"EmptyXdgFallsBackToHome", "", std::nullopt, "", "/home/player", k_homePath},
                      PathCase{"RelativeXdgFallsBackToHome", "", std::nullopt, "relative/data",
                               "/home/player", k_homePath}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
