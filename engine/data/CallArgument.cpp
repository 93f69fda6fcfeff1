/*
 * Builds tagged call arguments: each factory sets the kind and fills its value, leaving the other
 * members at their defaults.
 */
#include "engine/data/CallArgument.h"

namespace engine
{

CallArgument CallArgument::Bool(bool v)
{
    CallArgument a;
    a.kind = Kind::Bool;
    a.boolValue = v;
    return a;
}

CallArgument CallArgument::Int(int v)
{
    CallArgument a;
    a.kind = Kind::Int;
    a.intValue = v;
    // CallList::Add may relabel an int as a float without converting it, so Int(3) must carry 3.0
    // here too.
    a.floatValue = static_cast<float>(v);
    return a;
}

CallArgument CallArgument::Float(float v)
{
    CallArgument a;
    a.kind = Kind::Float;
    a.floatValue = v;
    return a;
}

CallArgument CallArgument::String(std::string v)
{
    CallArgument a;
    a.kind = Kind::String;
    a.stringValue = std::move(v);
    return a;
}

const char* CallArgument::KindName(Kind kind)
{
    switch (kind)
    {
    case Kind::None:
        return "no argument";
    case Kind::Bool:
        return "a bool";
    case Kind::Int:
        return "an int";
    case Kind::Float:
        return "a float";
    case Kind::String:
        return "a string";
    }
    // Reached only by a value outside the enum.
    return "?";
}

} // namespace engine
