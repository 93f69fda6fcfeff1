/*
 * Keeps the pointer events of a run together with the store entries it began with, and moves both
 * to and from a line-based text file. When recording, CaptureStore takes the entries, Attach
 * collects events through the input module's hook, and Write saves the lot. When replaying, Read
 * loads and checks the file, then RestoreStore and Feed hand its two halves to a store and an
 * input module. Values stay in their text form in between and are converted only in RestoreStore.
 */
#include "engine/app/InputRecording.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/InputModule.h"

namespace engine
{
namespace
{

const char* TypeName(PointerEvent::Type t)
{
    switch (t)
    {
    case PointerEvent::Down:
        return "down";
    case PointerEvent::Move:
        return "move";
    case PointerEvent::Up:
        return "up";
    }
    // Reached only by a value outside the enumerators; the word written is still one that
    // ParseType accepts.
    return "move";
}

bool ParseType(const std::string& s, PointerEvent::Type& out)
{
    if (s == "down")
        out = PointerEvent::Down;
    else if (s == "move")
        out = PointerEvent::Move;
    else if (s == "up")
        out = PointerEvent::Up;
    else
        return false;
    return true;
}

} // namespace

void InputRecording::CaptureStore(const KeyValueStore& store)
{
    m_store = store.Entries();
}

void InputRecording::RestoreStore(KeyValueStore& store) const
{
    // Lives until the function returns, so all the sets below fall inside one transaction.
    KeyValueStore::Transaction batch(store);
    for (const KeyValueStore::Entry& e : m_store)
    {
        switch (e.type)
        {
        case KeyValueStore::ValueType::Int:
            // No error check is needed for entries that came through Read: ReadStoreLine has
            // already refused text that is not a whole number within int range.
            store.SetInt(e.key, static_cast<int>(std::strtol(e.value.c_str(), nullptr, 10)));
            break;
        case KeyValueStore::ValueType::Float:
            store.SetFloat(e.key, std::strtof(e.value.c_str(), nullptr));
            break;
        case KeyValueStore::ValueType::String:
            store.SetString(e.key, e.value);
            break;
        }
    }
}

// Expects a line that begins with "store ", which Read has tested. The entry is added only after
// every check has passed, so a bad line leaves m_store as it was.
bool InputRecording::ReadStoreLine(const std::string& line)
{
    // Skips the 6 characters of "store ". With exceptions turned off, bad JSON comes back as a
    // discarded value.
    const auto j = nlohmann::json::parse(line.begin() + 6, line.end(), nullptr, false);
    // Exactly three members, together with the three lookups below, rules out unknown keys.
    if (j.is_discarded() || !j.is_object() || j.size() != 3) return false;
    const auto key = j.find("key"), type = j.find("type"), value = j.find("value");
    if (key == j.end() || type == j.end() || value == j.end() || !key->is_string() || !type->is_string() ||
        !value->is_string())
        return false;
    KeyValueStore::Entry e{key->get<std::string>(), KeyValueStore::ValueType::String,
                           value->get<std::string>()};
    const std::string t = type->get<std::string>();
    char* end = nullptr;
    if (t == "int")
    {
        const long v = std::strtol(e.value.c_str(), &end, 10);
        // The empty test is needed because strtol on empty text also stops at the terminating
        // zero. So "12" passes, while "", "12x" and 3000000000 are refused.
        if (e.value.empty() || *end != '\0' || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return false;
        e.type = KeyValueStore::ValueType::Int;
    }
    else if (t == "float")
    {
        const float v = std::strtof(e.value.c_str(), &end);
        // A number too large for a float, such as "1e999", turns into infinity and is refused
        // here.
        if (e.value.empty() || *end != '\0' || !std::isfinite(v)) return false;
        e.type = KeyValueStore::ValueType::Float;
    }
    else if (t != "string")
        return false;
    m_store.push_back(std::move(e));
    return true;
}

void InputRecording::Attach(InputModule& input)
{
    // The hook holds a pointer to this object, so the recording must stay alive and in place for
    // as long as the input module may call it.
    input.SetRecordHook([this](const PointerEvent& e) { m_events.push_back(e); });
}

bool InputRecording::Write(const std::string& path, std::string& error) const
{
    std::ofstream out(path, std::ios::trunc);
    if (!out)
    {
        error = "cannot write the recording to " + path;
        return false;
    }
    out << "# metro-fling pointer recording: the starting store, then frame type x y\n";
    // JSON escapes line breaks inside keys and values, so an entry always fits on one line. The
    // replace handler swaps invalid UTF-8 for a replacement character, where the default would
    // throw.
    for (const KeyValueStore::Entry& e : m_store)
        out << "store "
            << nlohmann::json{{"key", e.key}, {"type", KeyValueStore::TypeName(e.type)}, {"value", e.value}}
                   .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            << '\n';
    // Room to spare: 20 characters for the frame, 4 for the type, 15 for each coordinate, 3
    // spaces, the line break and the terminator make 59.
    char line[96];
    for (const PointerEvent& e : m_events)
    {
        // %.9g prints a float that reads back bit for bit.
        std::snprintf(line, sizeof line, "%lld %s %.9g %.9g\n", static_cast<long long>(e.frame),
                      TypeName(e.type), static_cast<double>(e.position.x), static_cast<double>(e.position.y));
        out << line;
    }
    out.flush(); // a full disk shows only here
    if (!out)
    {
        error = "writing the recording to " + path + " failed";
        return false;
    }
    return true;
}

// Replaces whatever the recording held, once the file has opened. Blank and comment lines are
// skipped but still counted, so the number in an error matches what an editor shows.
bool InputRecording::Read(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read the recording " + path;
        return false;
    }
    m_events.clear();
    m_store.clear();
    std::string line;
    int number = 0;
    long long lastFrame = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        // True only when the line starts with the word; rfind with position 0 does not search
        // further along.
        if (line.rfind("store ", 0) == 0)
        {
            if (ReadStoreLine(line)) continue;
            error =
                path + ":" + std::to_string(number) +
                ": expected \"store\" and an object of key, type (int, float or string) and value, got \"" +
                line.substr(0, 120) + "\"";
            m_events.clear();
            m_store.clear();
            return false;
        }
        std::istringstream fields(line);
        long long frame = 0;
        std::string type;
        float x = 0, y = 0;
        std::string extra;
        PointerEvent e;
        // Reading a fifth field must fail, or the line has something extra. Several events may
        // share a frame: 5, 5, 7 is accepted, but 5, 4 is not, and neither is frame 0.
        if (!(fields >> frame >> type >> x >> y) || (fields >> extra) || !ParseType(type, e.type) ||
            frame < 1 || frame < lastFrame)
        {
            error = path + ":" + std::to_string(number) +
                    ": expected \"<frame> <down|move|up> <x> <y>\" with frames "
                    "from 1 in order, got \"" +
                    line + "\"";
            m_events.clear();
            return false;
        }
        lastFrame = frame;
        e.frame = frame;
        e.position = {x, y};
        m_events.push_back(e);
    }
    return true;
}

void InputRecording::Feed(InputModule& input) const
{
    // Events go in by file order, which Read has checked to be frame order.
    for (const PointerEvent& e : m_events)
        input.Inject(e);
}

} // namespace engine
