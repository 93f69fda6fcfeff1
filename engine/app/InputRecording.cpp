#include "engine/app/InputRecording.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/input/InputModule.h"

namespace engine {
namespace {

const char* TypeName(PointerEvent::Type t)
{
    switch (t)
    {
    case PointerEvent::Down: return "down";
    case PointerEvent::Move: return "move";
    case PointerEvent::Up: return "up";
    }
    return "move";
}

bool ParseType(const std::string& s, PointerEvent::Type& out)
{
    if (s == "down") out = PointerEvent::Down;
    else if (s == "move") out = PointerEvent::Move;
    else if (s == "up") out = PointerEvent::Up;
    else return false;
    return true;
}

} // namespace

void InputRecording::Attach(InputModule& input)
{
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
    out << "# metro-fling pointer recording: frame type x y\n";
    char line[96];
    for (const PointerEvent& e : m_events)
    {
        // %.9g prints a float that reads back bit for bit.
        std::snprintf(line, sizeof line, "%lld %s %.9g %.9g\n", static_cast<long long>(e.frame), TypeName(e.type),
                      static_cast<double>(e.position.x), static_cast<double>(e.position.y));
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

bool InputRecording::Read(const std::string& path, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read the recording " + path;
        return false;
    }
    m_events.clear();
    std::string line;
    int number = 0;
    long long lastFrame = 0;
    while (std::getline(in, line))
    {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        long long frame = 0;
        std::string type;
        float x = 0, y = 0;
        std::string extra;
        PointerEvent e;
        if (!(fields >> frame >> type >> x >> y) || (fields >> extra) || !ParseType(type, e.type) || frame < 1 ||
            frame < lastFrame)
        {
            error = path + ":" + std::to_string(number) + ": expected \"<frame> <down|move|up> <x> <y>\" with frames "
                                                           "from 1 in order, got \"" + line + "\"";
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
    for (const PointerEvent& e : m_events) input.Inject(e);
}

} // namespace engine
