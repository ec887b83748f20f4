#include "web/ScriptVariant.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace velmoor::test {
namespace {

// What the window receives for one argument, as "<type>:<text>".
std::string Received(const ScriptValue& arg)
{
    const CVariant value = VariantFromScript(arg);
    return std::to_string(value.Type()) + ":" + value.ToString();
}

TEST(ScriptVariant, EveryArgumentBecomesTheValueScriptHolds)
{
    const std::string text = std::to_string(VT_BSTR) + ":";
    const std::string integer = std::to_string(VT_I4) + ":";
    const std::string boolean = std::to_string(VT_BOOL) + ":";
    const std::string empty = std::to_string(VT_EMPTY) + ":";
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        ScriptValue arg;
        std::string received;
    };
    const Case cases[] = {
        {ScriptValue::MakeString(u"abc"), text + "abc"},
        {ScriptValue::MakeString(u""), text},
        {ScriptValue::MakeString(u"a&a=i1&n=x%41+b c=?#'()!*~"), text + "a&a=i1&n=x%41+b c=?#'()!*~"},
        {ScriptValue::MakeInt32(42), integer + "42"},
        {ScriptValue::MakeInt32(-7), integer + "-7"},
        // An engine may hand over any number as a double: one that script holds as an integer
        // arrives as one.
        {ScriptValue::MakeDouble(42), integer + "42"},
        {ScriptValue::MakeDouble(-0.0), integer + "0"},
        {ScriptValue::MakeDouble(2147483647), integer + "2147483647"},
        {ScriptValue::MakeDouble(-2147483648.0), integer + "-2147483648"},
        {ScriptValue::MakeDouble(2147483648.0), text + "2147483648"},
        {ScriptValue::MakeDouble(3.5), text + "3.5"},
        {ScriptValue::MakeDouble(0.1), text + "0.1"},
        {ScriptValue::MakeDouble(1e21), text + "1e+21"},
        {ScriptValue::MakeDouble(123456789012345680000.0), text + "123456789012345680000"},
        {ScriptValue::MakeDouble(0.000001), text + "0.000001"},
        {ScriptValue::MakeDouble(1.5e-7), text + "1.5e-7"},
        {ScriptValue::MakeDouble(std::nan("")), text + "NaN"},
        {ScriptValue::MakeDouble(-inf), text + "-Infinity"},
        {ScriptValue::MakeBoolean(true), boolean + "true"},
        {ScriptValue::MakeBoolean(false), boolean + "false"},
        {ScriptValue::MakeNull(), empty},
        {ScriptValue{}, empty},
        {ScriptValue::MakeObject(u"[object Object]"), text + "[object Object]"},
        {ScriptValue::MakeObject(u"1,2,3"), text + "1,2,3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Received(c.arg), c.received) << c.received;
}

TEST(ScriptVariant, RepliesKeepTheirType)
{
    struct Case {
        CVariant result;
        ScriptValue value;
    };
    const Case cases[] = {
        {CVariant(), ScriptValue{}},
        {CVariant("1001"), ScriptValue::MakeString(u"1001")},
        {CVariant(""), ScriptValue::MakeString(u"")},
        {CVariant("中\xF0\x9F\x98\x80"), ScriptValue::MakeString(u"中\xD83D\xDE00")},
        {CVariant(std::int32_t{-12}), ScriptValue::MakeInt32(-12)},
        {CVariant(std::numeric_limits<std::int32_t>::min()), ScriptValue::MakeInt32(std::numeric_limits<std::int32_t>::min())},
        {CVariant(true), ScriptValue::MakeBoolean(true)},
        {CVariant(false), ScriptValue::MakeBoolean(false)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(ScriptFromVariant(c.result) == c.value) << c.result.ToString();
}

}  // namespace
}  // namespace velmoor::test
