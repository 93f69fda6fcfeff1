/*
 * Supplies the types that the data tests load, and makes the loader's work observable from
 * outside. Components built on Recorder write their lifecycle and after-load steps to one shared
 * log, while Mover and Probe also store what they could see at those moments, so a test can tell
 * whether fields and references were set in time. RegisterTestTypes describes the types to a
 * registry; members it leaves out, such as counters and snapshots, are changed by code and not by
 * data.
 */
#pragma once
// Small component, asset and struct types the data tests register in a local registry.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Registry.h"

namespace datatest
{

using namespace engine;

/// Lifecycle and after-load steps in the order they ran ("create:Probe", "afterload:Mover"...).
inline std::vector<std::string>& Events()
{
    // One list for the whole process, even though the function is in a header, so it has to be
    // cleared between tests.
    static std::vector<std::string> events;
    return events;
}

enum class Mood
{
    Calm,
    Happy,
    Angry
};

struct Stop
{
    std::string name;
    float dwell = 0;
    Mood mood = Mood::Calm;
    std::vector<int> platforms;
    // Not registered as a field; a value of 1 after a load shows that Fix ran exactly once.
    int fixups = 0;
    void Fix() { ++fixups; }
};

class Recorder : public Component
{
public:
    int afterLoads = 0;
    void AfterLoaded()
    {
        ++afterLoads;
        // Name() is read when the step runs, so the log holds the name the object has at that
        // moment.
        Events().push_back("afterload:" + Name());
    }

protected:
    void OnCreate() override { Events().push_back("create:" + Name()); }
    void OnEnable() override { Events().push_back("enable:" + Name()); }
    void OnStart() override { Events().push_back("start:" + Name()); }
};

class Mover : public Recorder
{
public:
    float speed = 1;
    Ref<Transform> target;
    /// What the after-load step saw (every field, overrides included, must be set by then).
    float speedAtAfterLoad = -1;
    bool targetAtAfterLoad = false;
    // Takes its snapshots first and then lets AfterLoaded count and log the step.
    void MoverAfterLoad()
    {
        speedAtAfterLoad = speed;
        targetAtAfterLoad = static_cast<bool>(target);
        AfterLoaded();
    }
};

class FastMover : public Mover
{
public:
    float boost = 2;
};

class TestEvent : public Asset
{
public:
    int Count = 0;
    std::string label;
    Ref<TestEvent> next;
    Ref<ObjectTemplate> spawn;
    bool loaded = false;
    void OnLoaded() override { loaded = true; }
};

// Cannot be instantiated because Area is pure virtual, yet it is registered so that a
// Ref<AbstractShape> field can accept a Square.
class AbstractShape : public Asset
{
public:
    virtual float Area() const = 0;
    std::string label;
};

class Square : public AbstractShape
{
public:
    float side = 1;
    // Derived and not registered: stays 0 until Fix has run, then a side of 3 gives 9.
    float area = 0;
    float Area() const override { return area; }
    void Fix() { area = side * side; }
};

/// One field of every supported kind.
class Probe : public Recorder
{
public:
    bool b = false;
    int i = 0;
    std::uint8_t small = 0;
    float f = 0;
    double d = 0;
    std::string s;
    Vector2 v2;
    Vector3 v3;
    Quaternion q;
    Color c;
    Mood mood = Mood::Calm;
    Stop stop;
    std::vector<Stop> stops;
    std::vector<Vector3> points;
    std::array<int, 3> triple{};
    std::vector<bool> flags;
    std::vector<std::vector<int>> grid;
    Ref<SceneObject> obj;
    Ref<Transform> tr;
    Ref<Probe> probe;
    Ref<Mover> mover;
    Ref<FastMover> fast;
    Ref<Component> anyComponent;
    Ref<TestEvent> event;
    Ref<AbstractShape> shape;
    Ref<ObjectTemplate> templ;
    std::vector<Ref<SceneObject>> objs;

    /// What OnCreate saw of the references (they must be set before any creation step).
    bool refsSetAtCreate = false;
    // Stays -1 when mover is null at creation, which a real speed in these tests never is.
    float moverSpeedAtCreate = -1;

protected:
    // The snapshots are taken before the base class logs the creation.
    void OnCreate() override
    {
        refsSetAtCreate = static_cast<bool>(obj) && static_cast<bool>(mover);
        if (mover) moverSpeedAtCreate = mover->speed;
        Recorder::OnCreate();
    }
};

/// A component whose code could not run without its references, and a count that sizes a loop.
class Needy : public Component
{
public:
    Ref<Transform> anchor;
    std::vector<Ref<Transform>> stops;
    int count = 1;
};

// Rides on a Mover: data must put one on the same object.
class Rider : public Component
{
};

// Order matters: a base or a field's struct or enum must be registered before the type that names
// it, so Mood comes before Stop, Stop before Probe, and Mover before FastMover.
inline void RegisterTestTypes(Registry& r)
{
    r.Enum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Angry", Mood::Angry}});
    r.Struct<Stop>("Stop")
        .Field("name", &Stop::name)
        .Field("dwell", &Stop::dwell)
        .Field("mood", &Stop::mood)
        .Field("platforms", &Stop::platforms)
        .AfterLoad(&Stop::Fix);
    // Required applies to the field named just before it. On the list it also forbids null
    // entries, while an empty list is accepted. The range includes both ends, so 100 loads and -1
    // does not.
    r.Component<Needy>("Needy")
        .Field("anchor", &Needy::anchor)
        .Required()
        .Field("stops", &Needy::stops)
        .Required()
        .Field("count", &Needy::count)
        .Range(0, 100);
    r.Component<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("target", &Mover::target)
        .AfterLoad(&Mover::MoverAfterLoad);
    r.Component<Rider>("Rider").Requires("Mover");
    // Base brings in speed and target ahead of boost, which makes three fields in all.
    r.Component<FastMover>("FastMover")
        .Base<Mover>()
        .Field("boost", &FastMover::boost)
        .AfterLoad(&Mover::MoverAfterLoad);
    r.Asset<TestEvent>("TestEvent")
        .Field("Count", &TestEvent::Count)
        .Field("label", &TestEvent::label)
        .Field("next", &TestEvent::next)
        .Field("spawn", &TestEvent::spawn);
    r.Asset<AbstractShape>("AbstractShape").Field("label", &AbstractShape::label);
    // Only side comes from data; area is worked out by Fix after the load.
    r.Asset<Square>("Square").Base<AbstractShape>().Field("side", &Square::side).AfterLoad(&Square::Fix);
    r.Component<Probe>("Probe")
        .Field("b", &Probe::b)
        .Field("i", &Probe::i)
        .Field("small", &Probe::small)
        .Field("f", &Probe::f)
        .Field("d", &Probe::d)
        .Field("s", &Probe::s)
        .Field("v2", &Probe::v2)
        .Field("v3", &Probe::v3)
        .Field("q", &Probe::q)
        .Field("c", &Probe::c)
        .Field("mood", &Probe::mood)
        .Field("stop", &Probe::stop)
        .Field("stops", &Probe::stops)
        .Field("points", &Probe::points)
        .Field("triple", &Probe::triple)
        .Field("flags", &Probe::flags)
        .Field("grid", &Probe::grid)
        .Field("obj", &Probe::obj)
        .Field("tr", &Probe::tr)
        .Field("probe", &Probe::probe)
        .Field("mover", &Probe::mover)
        .Field("fast", &Probe::fast)
        .Field("anyComponent", &Probe::anyComponent)
        .Field("event", &Probe::event)
        .Field("shape", &Probe::shape)
        .Field("templ", &Probe::templ)
        .Field("objs", &Probe::objs)
        .AfterLoad(&Recorder::AfterLoaded);
}

} // namespace datatest
