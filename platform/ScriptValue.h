#pragma once
#include <cstdint>
#include <string>

namespace velmoor {

// One value of page script as it crosses between a web engine and the program: an argument of a
// call to `window.external` or the value the call gives back. Text stays UTF-16 as script holds
// it, lone surrogates included, so every engine hands over the same thing and the program turns
// it into its own text by one rule, in one place.
class ScriptValue {
public:
    enum class Kind { Undefined, Null, Boolean, Int32, Double, String, Object };

    ScriptValue() = default;  // undefined
    static ScriptValue MakeNull();
    static ScriptValue MakeBoolean(bool flag);
    static ScriptValue MakeInt32(std::int32_t number);
    static ScriptValue MakeDouble(double number);
    static ScriptValue MakeString(std::u16string text);
    // An object, function or symbol, carried as the text String(value) gives in script.
    static ScriptValue MakeObject(std::u16string asString);

    Kind GetKind() const { return m_kind; }
    bool Flag() const { return m_flag; }                     // Boolean
    std::int32_t Int32() const { return m_int32; }           // Int32
    double Double() const { return m_double; }               // Double
    const std::u16string& Text() const { return m_text; }    // String and Object

    // Same kind and same contents; numbers compare as script's Object.is does (NaN is NaN, 0 is
    // not -0), so a value that went through a transport and back compares equal to itself.
    bool operator==(const ScriptValue& other) const;

private:
    Kind m_kind = Kind::Undefined;
    bool m_flag = false;
    std::int32_t m_int32 = 0;
    double m_double = 0;
    std::u16string m_text;
};

// Whether script holds the number as a 32-bit integer ((value | 0) === value; -0 counts as 0).
bool IsScriptInt32(double value);

// A number's text as script writes it (String(value)): the shortest digits that read back as the
// value, "NaN", "Infinity", "1e+21", "0.000001", "1.5e-7".
std::string ScriptNumberText(double value);

}  // namespace velmoor
