#pragma once
#include <string>

namespace engine
{

/// The optional argument of a call made from scene data: none, bool, int, float or string.
struct CallArgument
{
    /// Which value the argument holds.
    enum class Kind
    {
        None,
        Bool,
        Int,
        Float,
        String
    };
    Kind kind = Kind::None;  ///< which member below is meaningful
    bool boolValue = false;  ///< Kind::Bool
    int intValue = 0;        ///< Kind::Int
    float floatValue = 0;    ///< Kind::Float (an Int argument also fills it)
    std::string stringValue; ///< Kind::String

    /// No argument.
    static CallArgument None() { return {}; }
    /// A bool argument.
    static CallArgument Bool(bool v);
    /// An int argument.
    static CallArgument Int(int v);
    /// A float argument.
    static CallArgument Float(float v);
    /// A string argument.
    static CallArgument String(std::string v);
    /// Readable name of a kind ("none", "bool", "int", "float", "string").
    static const char* KindName(Kind kind);
};

} // namespace engine
