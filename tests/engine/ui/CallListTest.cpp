// Scene-data calls: resolved when the scene loads, run in order, errors with file and JSON path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/CallList.h"
#include "engine/data/ContentValidator.h"
#include "engine/data/Registry.h"
#include "engine/data/SceneData.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"

namespace
{

using namespace engine;
namespace fs = std::filesystem;

// Records what scene data called on it.
class Panel : public Component
{
public:
    // One list for all the methods, so it also shows the order of the calls. Floats are written
    // with six decimals, which is why 2 appears as "SetSpeed(2.000000)".
    std::vector<std::string> calls;
    void Show() { calls.push_back("Show"); }
    void SetFlag(bool on) { calls.push_back(on ? "SetFlag(true)" : "SetFlag(false)"); }
    void SetCount(int n) { calls.push_back("SetCount(" + std::to_string(n) + ")"); }
    void SetSpeed(float s) { calls.push_back("SetSpeed(" + std::to_string(s) + ")"); }
    void Open(const std::string& name) { calls.push_back("Open(" + name + ")"); }
};

// Writes to the list it inherits, so its own and its inherited calls can be compared in one
// sequence.
class ShopPanel : public Panel
{
public:
    void Buy() { calls.push_back("Buy"); }
};

class CallListTest : public ::testing::Test
{
protected:
    CallListTest()
    {
        RegisterUiTypes(registry);
        // The strings are the names scene data uses, and the signature of each method decides
        // which kind of argument a call must give.
        registry.Component<Panel>("Panel")
            .Method("Show", &Panel::Show)
            .Method("SetFlag", &Panel::SetFlag)
            .Method("SetCount", &Panel::SetCount)
            .Method("SetSpeed", &Panel::SetSpeed)
            .Method("Open", &Panel::Open);
        // Base makes the methods of Panel callable on a ShopPanel as well; Buy stays unknown on a
        // plain Panel.
        registry.Component<ShopPanel>("ShopPanel").Base<Panel>().Method("Buy", &ShopPanel::Buy);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterized tests have slashes in their suite and test names. They are replaced so
        // that the name stays a single directory instead of becoming nested ones.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        root = fs::temp_directory_path() / ("metro-ui-calls-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        std::ofstream(root / "build.json") << R"({"scenes": ["Menu"]})";
    }
    ~CallListTest() override
    {
        // Passing an error code keeps a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A scene with a panel ("panel", a ShopPanel with id "shop" on its own object) and a button whose
    // onClickCalls are `calls`.
    void WriteMenu(const std::string& calls)
    {
        // The text is inserted as it stands, so it must be a complete JSON value. The order is
        // fixed too: Play is object 2 and its Button is component 1, and the error paths in
        // BadCallTest are built on these positions.
        std::ofstream(root / "scenes" / "Menu.json") << R"({"objects": [
                 {"id": "panel", "name": "Panel", "components": [{"type": "Panel"}]},
                 {"name": "Shop", "components": [{"type": "ShopPanel", "id": "shop"}]},
                 {"id": "play", "name": "Play", "components": [{"type": "RectTransform"},
                   {"type": "Button", "fields": {"onClickCalls": )"
                                                     << calls << "}}]}]}";
    }
    // Installing has to succeed even for a scene with bad calls; those show up as a false result
    // from LoadScene, with the text in LastError.
    bool Load()
    {
        std::vector<std::string> errors;
        EXPECT_TRUE(InstallSceneData(runtime.Scenes(), assets, root.string(), errors));
        return runtime.Scenes().LoadScene("Menu");
    }
    std::string MenuFile() const { return assets.FullPath("scenes/Menu.json"); }
    // Gives null when either the object or the component is missing.
    template <class T> T* Find(const char* name)
    {
        SceneObject* o = SceneObject::Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // assets is constructed from the registry, so the registry has to be declared before it.
    Registry registry;
    Runtime runtime;
    AssetDatabase assets{registry};
    fs::path root;
};

TEST_F(CallListTest, ACallListRunsEachCallInOrderWithItsArgument)
{
    WriteMenu(R"([{"target": {"ref": "panel"}, "method": "Show"},
                  {"target": {"ref": "panel"}, "method": "SetFlag", "argument": true},
                  {"target": {"ref": "panel"}, "method": "SetCount", "argument": 3},
                  {"target": {"ref": "panel"}, "method": "SetSpeed", "argument": 2},
                  {"target": {"ref": "panel"}, "method": "Open", "argument": "Station 1"},
                  {"target": {"ref": "shop"}, "method": "Show"},
                  {"target": {"ref": "shop"}, "method": "Buy"}])");
    ASSERT_TRUE(Load()) << runtime.Scenes().LastError();
    Button* play = Find<Button>("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->OnClickCalls().Count(), 7u);
    std::vector<std::string> order;
    // Notes how many calls the panel had received when the code handler ran. "code:0" therefore
    // means that no data call had reached it yet.
    play->onClick.Add(nullptr,
                      [&] { order.push_back("code:" + std::to_string(Find<Panel>("Panel")->calls.size())); });
    play->Click();
    EXPECT_EQ(Find<Panel>("Panel")->calls,
              (std::vector<std::string>{"Show", "SetFlag(true)", "SetCount(3)", "SetSpeed(2.000000)",
                                        "Open(Station 1)"}));
    EXPECT_EQ(Find<ShopPanel>("Shop")->calls, (std::vector<std::string>{"Show", "Buy"}))
        << "inherited methods too";
    EXPECT_EQ(order, (std::vector<std::string>{"code:0"})) << "code handlers run before the data calls";
}

TEST_F(CallListTest, DestroyedTargetsAreSkipped)
{
    WriteMenu(
        R"([{"target": {"ref": "shop"}, "method": "Buy"}, {"target": {"ref": "panel"}, "method": "Show"}])");
    ASSERT_TRUE(Load()) << runtime.Scenes().LastError();
    SceneObject::Destroy(SceneObject::Find("Shop"));
    // Destroy only marks the object; this carries the destruction out without running a frame. The
    // call to the shop comes first in the list, so the click also shows that a skipped call does
    // not stop the ones after it.
    runtime.FlushDestroyed();
    Find<Button>("Play")->Click();
    EXPECT_EQ(Find<Panel>("Panel")->calls, (std::vector<std::string>{"Show"}));
}

struct BadCall
{
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* calls;
    const char* path; // under the onClickCalls field
    const char* message;
};

class BadCallTest : public CallListTest, public ::testing::WithParamInterface<BadCall>
{
};

TEST_P(BadCallTest, TheSceneDoesNotLoadAndTheErrorNamesFileAndPath)
{
    const BadCall& c = GetParam();
    WriteMenu(c.calls);
    // For the first case this gives the file, then
    // "/objects/2/components/1/fields/onClickCalls/0/method". When the value is not a list the
    // path is empty, and the error points at the field itself.
    const std::string where = MenuFile() + ": /objects/2/components/1/fields/onClickCalls" + c.path + ": ";
    EXPECT_FALSE(Load());
    const std::string error = runtime.Scenes().LastError();
    EXPECT_NE(error.find(where), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    // The panel and the shop come before the button and are valid, but the calls are checked
    // before any object is made, so a bad one leaves no half-built scene.
    EXPECT_EQ(SceneObject::Find("Play"), nullptr) << "nothing was built";

    // The validator reports the same.
    bool found = false;
    // Both parts must be in the same message; a right path in one error and a right text in
    // another do not count.
    for (const auto& e : ContentValidator::Validate(root.string(), registry))
        found |= e.find(where) != std::string::npos && e.find(c.message) != std::string::npos;
    EXPECT_TRUE(found);
}

// Each case breaks one rule: the method must exist on the target's type, the argument must fit its
// parameter, the target must exist, and keys must be known. In TargetTypeLacksIt the first call is
// valid, so the path must name index 1.
INSTANTIATE_TEST_SUITE_P(
    Calls, BadCallTest,
    ::testing::Values(
        BadCall{"MisspelledMethod", R"([{"target": {"ref": "panel"}, "method": "Shwo"}])", "/0/method",
                "unknown method \"Shwo\" on object \"panel\""},
        BadCall{"TargetTypeLacksIt", R"([{"target": {"ref": "panel"}, "method": "Show"},
                                         {"target": {"ref": "panel"}, "method": "Buy"}])",
                "/1/method", "unknown method \"Buy\""},
        BadCall{"ComponentTargetLacksIt", R"([{"target": {"ref": "shop"}, "method": "LoadScene"}])",
                "/0/method", "on component \"shop\" of type ShopPanel"},
        BadCall{"StringForInt",
                R"([{"target": {"ref": "panel"}, "method": "SetCount", "argument": "three"}])", "/0/argument",
                "takes an int, got a string"},
        BadCall{"FloatForInt", R"([{"target": {"ref": "panel"}, "method": "SetCount", "argument": 1.5}])",
                "/0/argument", "takes an int, got a float"},
        BadCall{"MissingArgument", R"([{"target": {"ref": "panel"}, "method": "SetFlag"}])", "/0/argument",
                "takes a bool, got no argument"},
        BadCall{"ArgumentForNone", R"([{"target": {"ref": "panel"}, "method": "Show", "argument": 1}])",
                "/0/argument", "takes no argument, got an int"},
        BadCall{"DanglingTarget", R"([{"target": {"ref": "nobody"}, "method": "Show"}])", "/0/target/ref",
                "dangling reference"},
        BadCall{"UnknownKey", R"([{"target": {"ref": "panel"}, "method": "Show", "arg": 1}])", "/0/arg",
                "unknown key \"arg\""},
        BadCall{"NotAList", R"({"target": {"ref": "panel"}})", "", "expected a list of calls"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CallListTest, CallsAddedInCodeAreCheckedAgainstTheRegistry)
{
    SceneObject* o = SceneObject::Create("Panel");
    Panel& panel = o->AddComponent<Panel>();
    CallList list;
    EXPECT_TRUE(list.Add(panel, "Open", CallArgument::String("Shop"), &registry));
    EXPECT_TRUE(list.Add(panel, "SetSpeed", CallArgument::Int(4), &registry)) << "an int fits a float";
    // A refused call returns false and is not added, so Invoke below runs just the two accepted
    // ones.
    EXPECT_FALSE(list.Add(panel, "Open", CallArgument::Bool(true), &registry));
    EXPECT_FALSE(list.Add(panel, "Close", {}, &registry));
    list.Invoke();
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"Open(Shop)", "SetSpeed(4.000000)"}));
}

TEST_F(CallListTest, AMethodRegisteredTwiceIsARegistryProblem)
{
    // A registry of its own, because the fixture's already has a Panel and its problems would mix
    // with this one. The duplicate is recorded in Problems and does not throw.
    Registry r;
    r.Component<Panel>("Panel").Method("Show", &Panel::Show).Method("Show", &Panel::Show);
    ASSERT_EQ(r.Problems().size(), 1u);
    EXPECT_NE(r.Problems()[0].find("method \"Show\" registered twice"), std::string::npos);
}

} // namespace
