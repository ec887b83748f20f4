/*
 * Checks the conversion between COM VARIANTs and ScriptValue in both directions, plus
 * ScriptValueText. One table fills a fresh VARIANT through a lambda for each case and compares
 * ScriptValueFromVariant's answer with the expected ScriptValue. CTextObject is a stack IDispatch
 * that serves a default value, and its reference count shows whether the conversion gives back
 * every reference it takes. The remaining tests send values through ScriptValueToVariant and back,
 * check the VARTYPE chosen for each kind of value, and check the text form of values.
 */
#include "platform/win32/web/VariantScript.h"

#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "platform/win32/web/CComRef.h"
#include "platform/win32/web/CScopedVariant.h"

namespace velmoor {
namespace {

// An object whose default value (DISPID_VALUE) is a text, as a script object's toString gives.
class CTextObject final : public IDispatch {
public:
    // m_text is not copied, so the string must outlive the object; a null text makes Invoke fail,
    // which is how a test gets an object without a default value.
    explicit CTextObject(const wchar_t* text) : m_text(text) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch))
            return E_NOINTERFACE;
        *out = this;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // Release never deletes, so Refs() only reports whether the AddRef and Release calls balanced.
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }  // lives on the test's stack
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override
    {
        // Only DISPID_VALUE is answered, and only when there is a text; every other request gets
        // DISP_E_MEMBERNOTFOUND.
        if (id != DISPID_VALUE || result == nullptr || m_text == nullptr)
            return DISP_E_MEMBERNOTFOUND;
        V_VT(result) = VT_BSTR;
        // The new BSTR goes to the caller through result, which then owns it.
        V_BSTR(result) = SysAllocString(m_text);
        return S_OK;
    }
    ULONG Refs() const { return m_refs; }

private:
    const wchar_t* m_text;
    // Starts at 1 for the test's own reference; the tests expect 1 again after converting.
    ULONG m_refs = 1;
};

struct FromVariantCase {
    const char* what;
    // fill gets a variant already set up by VariantInit, so a fill that does nothing tests
    // VT_EMPTY.
    std::function<void(VARIANT&)> fill;
    ScriptValue expected;
};

TEST(ScriptValueFromVariant, TakesEveryKindOfValueScriptCanPass)
{
    // These are static so the capture-less lambdas can reach them, and so they still exist while
    // the by-reference variants point at them.
    static VARIANT inner;
    static LONG referredNumber = 12;
    // Allocated by its case's fill and freed once after the loop.
    static BSTR referredText = nullptr;
    // Four UTF-16 units: 'a', a lone high surrogate, then a surrogate pair; they must come through
    // unit for unit.
    const std::u16string surrogates = u"a\xD800\U0001F600";
    // Doubles with an integer value that fits int32 become Int32 (4.0 gives 4, -0.0 gives 0).
    // Others stay double (3.5, 3e9, NaN). VT_UI4 4000000000 is above 2147483647, so it becomes
    // 4e9, and VT_I8 1<<40 becomes 1099511627776.0.
    const FromVariantCase cases[] = {
        {"empty is undefined", [](VARIANT&) {}, ScriptValue()},
        {"null", [](VARIANT& v) { V_VT(&v) = VT_NULL; }, ScriptValue::MakeNull()},
        {"true", [](VARIANT& v) { V_VT(&v) = VT_BOOL; V_BOOL(&v) = VARIANT_TRUE; }, ScriptValue::MakeBoolean(true)},
        {"false", [](VARIANT& v) { V_VT(&v) = VT_BOOL; V_BOOL(&v) = VARIANT_FALSE; }, ScriptValue::MakeBoolean(false)},
        {"I4", [](VARIANT& v) { V_VT(&v) = VT_I4; V_I4(&v) = -5; }, ScriptValue::MakeInt32(-5)},
        {"I2", [](VARIANT& v) { V_VT(&v) = VT_I2; V_I2(&v) = 300; }, ScriptValue::MakeInt32(300)},
        {"UI1", [](VARIANT& v) { V_VT(&v) = VT_UI1; V_UI1(&v) = 200; }, ScriptValue::MakeInt32(200)},
        {"UI4 past int32", [](VARIANT& v) { V_VT(&v) = VT_UI4; V_UI4(&v) = 4000000000u; }, ScriptValue::MakeDouble(4e9)},
        {"R8 fraction", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = 3.5; }, ScriptValue::MakeDouble(3.5)},
        {"R8 holding an integer", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = 4.0; }, ScriptValue::MakeInt32(4)},
        {"R8 minus zero, an integer as script passes it on", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = -0.0; },
         ScriptValue::MakeInt32(0)},
        {"R8 past int32", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = 3e9; }, ScriptValue::MakeDouble(3e9)},
        {"R8 NaN", [](VARIANT& v) { V_VT(&v) = VT_R8; V_R8(&v) = std::nan(""); },
         ScriptValue::MakeDouble(std::numeric_limits<double>::quiet_NaN())},
        {"R4", [](VARIANT& v) { V_VT(&v) = VT_R4; V_R4(&v) = 0.5f; }, ScriptValue::MakeDouble(0.5)},
        {"I8 past int32", [](VARIANT& v) { V_VT(&v) = VT_I8; V_I8(&v) = 1LL << 40; }, ScriptValue::MakeDouble(1099511627776.0)},
        {"text with lone and paired surrogates",
         [&](VARIANT& v) {
             V_VT(&v) = VT_BSTR;
             // The cast relies on wchar_t being 16-bit on Windows; the explicit length keeps every
             // unit, not just those before a terminator.
             V_BSTR(&v) = SysAllocStringLen(reinterpret_cast<const wchar_t*>(surrogates.data()), surrogates.size());
         },
         ScriptValue::MakeString(surrogates)},
        {"text with a zero unit",
         [](VARIANT& v) { V_VT(&v) = VT_BSTR; V_BSTR(&v) = SysAllocStringLen(L"a\0b", 3); },
         ScriptValue::MakeString(std::u16string(u"a\0b", 3))},
        {"null text is empty", [](VARIANT& v) { V_VT(&v) = VT_BSTR; V_BSTR(&v) = nullptr; }, ScriptValue::MakeString(u"")},
        {"a left-out optional argument",
         [](VARIANT& v) { V_VT(&v) = VT_ERROR; V_ERROR(&v) = DISP_E_PARAMNOTFOUND; }, ScriptValue()},
        {"null object", [](VARIANT& v) { V_VT(&v) = VT_DISPATCH; V_DISPATCH(&v) = nullptr; }, ScriptValue::MakeNull()},
        {"reference to a variant",
         [](VARIANT& v) {
             VariantInit(&inner);
             V_VT(&inner) = VT_I4;
             V_I4(&inner) = 7;
             // The outer variant only points at inner, so the conversion has to follow the
             // reference one level to reach 7.
             V_VT(&v) = VT_BYREF | VT_VARIANT;
             V_VARIANTREF(&v) = &inner;
         },
         ScriptValue::MakeInt32(7)},
        {"reference to a number",
         [](VARIANT& v) { V_VT(&v) = VT_BYREF | VT_I4; V_I4REF(&v) = &referredNumber; }, ScriptValue::MakeInt32(12)},
        {"reference to a text",
         [](VARIANT& v) {
             // The BSTR belongs to the test, not to the variant that refers to it.
             referredText = SysAllocString(L"ref");
             V_VT(&v) = VT_BYREF | VT_BSTR;
             V_BSTRREF(&v) = &referredText;
         },
         ScriptValue::MakeString(u"ref")},
    };
    for (const FromVariantCase& c : cases) {
        VARIANT value;
        VariantInit(&value);
        c.fill(value);
        // c.what names the case that failed.
        EXPECT_EQ(ScriptValueFromVariant(value), c.expected) << c.what;
        // By-reference variants point at the statics above, whose text is freed once after the
        // loop, so only owning variants are cleared.
        if (!(V_VT(&value) & VT_BYREF))
            VariantClear(&value);
    }
    SysFreeString(referredText);
}

TEST(ScriptValueFromVariant, AnObjectIsTheTextOfItsDefaultValue)
{
    // Both objects start with one reference, the test's own.
    CTextObject withText(L"[object Window]");
    CTextObject withoutText(nullptr);
    VARIANT value;
    VariantInit(&value);
    V_VT(&value) = VT_DISPATCH;
    V_DISPATCH(&value) = &withText;
    EXPECT_EQ(ScriptValueFromVariant(value), ScriptValue::MakeObject(u"[object Window]"));
    V_DISPATCH(&value) = &withoutText;
    // With no default-value text, the object reads as "[object Object]".
    EXPECT_EQ(ScriptValueFromVariant(value), ScriptValue::MakeObject(u"[object Object]"));
    // The conversion leaves the caller's references as they were.
    EXPECT_EQ(withText.Refs(), 1u);
    EXPECT_EQ(withoutText.Refs(), 1u);
}

TEST(ScriptValueToVariant, EveryValueGoesBackAsItCame)
{
    // INT32_MIN is written as -2147483647 - 1 because 2147483648 does not fit in int; the strings
    // cover a lone low surrogate and an embedded zero unit.
    const ScriptValue values[] = {
        ScriptValue(),
        ScriptValue::MakeNull(),
        ScriptValue::MakeBoolean(true),
        ScriptValue::MakeBoolean(false),
        ScriptValue::MakeInt32(-2147483647 - 1),
        ScriptValue::MakeDouble(0.25),
        ScriptValue::MakeString(u"x\xDC00\U0001F600"),
        ScriptValue::MakeString(std::u16string(u"a\0b", 3)),
    };
    for (const ScriptValue& value : values) {
        CScopedVariant variant;
        ASSERT_EQ(ScriptValueToVariant(value, variant.Out()), S_OK);
        const ScriptValue back = ScriptValueFromVariant(variant.Get());
        // ScriptValueText names the value whose round trip failed.
        EXPECT_EQ(back, value) << ScriptValueText(value);
    }
}

TEST(ScriptValueToVariant, GivesTheTypesScriptReadsAndAnObjectAsItsText)
{
    // An object goes out as VT_BSTR holding its text, and a BSTR comes back as a string, so
    // objects are left out of the round-trip table.
    struct {
        ScriptValue value;
        VARTYPE type;
    } const cases[] = {
        {ScriptValue(), VT_EMPTY},
        {ScriptValue::MakeNull(), VT_NULL},
        {ScriptValue::MakeBoolean(true), VT_BOOL},
        {ScriptValue::MakeInt32(3), VT_I4},
        {ScriptValue::MakeDouble(3.5), VT_R8},
        {ScriptValue::MakeString(u"s"), VT_BSTR},
        {ScriptValue::MakeObject(u"[object Object]"), VT_BSTR},
    };
    for (const auto& c : cases) {
        CScopedVariant variant;
        ASSERT_EQ(ScriptValueToVariant(c.value, variant.Out()), S_OK);
        EXPECT_EQ(V_VT(&variant.Get()), c.type) << ScriptValueText(c.value);
    }
    CScopedVariant boolean;
    ScriptValueToVariant(ScriptValue::MakeBoolean(true), boolean.Out());
    EXPECT_EQ(V_BOOL(&boolean.Get()), VARIANT_TRUE);  // script's true is -1, not 1
}

TEST(ScriptValueText, WritesValuesAsScriptsStringDoes)
{
    // Undefined is written as empty text here.
    EXPECT_EQ(ScriptValueText(ScriptValue()), "");
    EXPECT_EQ(ScriptValueText(ScriptValue::MakeNull()), "null");
    EXPECT_EQ(ScriptValueText(ScriptValue::MakeBoolean(false)), "false");
    EXPECT_EQ(ScriptValueText(ScriptValue::MakeInt32(-7)), "-7");
    // From 1e21 upward the number is written in exponent form, as "1e+21".
    EXPECT_EQ(ScriptValueText(ScriptValue::MakeDouble(1e21)), "1e+21");
    EXPECT_EQ(ScriptValueText(ScriptValue::MakeString(u"中文")), "中文");
}

}  // namespace
}  // namespace velmoor
