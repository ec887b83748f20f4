/*
 * Runs real script through the Active Scripting interfaces, with CExternalDispatch offered as the
 * named item `external`, and checks how calls from script reach an IWebViewHost. SetUp connects
 * the dispatch to pageHost, creates the engine, attaches CScriptSite (which hands the dispatch out
 * by name) and connects the engine; Evaluate and Value then parse single expressions.
 * CRecordingHost records each name and argument list and answers a few members case-insensitively.
 * ProgramBridgeFromScript swaps pageHost for a CWebHost's browser, so the same path ends in
 * recorded program callbacks.
 */
#include "platform/win32/web/CExternalDispatch.h"

#include <algorithm>
#include <string>
#include <vector>

#include <activscp.h>

#include <gtest/gtest.h>

#include "platform/win32/web/BrowserControl.h"
#include "platform/win32/web/CComRef.h"
#include "platform/win32/web/CScopedVariant.h"
#include "platform/win32/web/VariantScript.h"
#include "tests/fake/CFakePlatform.h"
#include "tests/web/RecordingCallbacks.h"
#include "web/CWebHost.h"

namespace velmoor {
namespace {

// The system's JScript engine and its 64-bit parser interface, which mingw-w64's uuid library
// does not carry.
const CLSID kClsidJScript = {0xf414c260, 0x6ac0, 0x11cf, {0xb6, 0xd1, 0x00, 0xaa, 0x00, 0xbb, 0xbb, 0x58}};
const IID kIidActiveScriptParse = {0xc7ef7658, 0xe1ee, 0x480e, {0x97, 0xea, 0xd5, 0x2c, 0xb4, 0xd7, 0x6d, 0x17}};

// Folds ASCII capitals only, which is enough for the member names used here; other characters pass
// unchanged.
std::u16string Lower(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// The page's host: knows a few members without regard to case and records what script asks.
class CRecordingHost : public IWebViewHost {
public:
    struct Call {
        std::u16string name;
        std::vector<ScriptValue> args;
    };
    std::vector<std::u16string> asked;
    std::vector<Call> calls;

    bool SuppressContextMenu() override { return true; }
    DWORD HostFlags() override { return 0; }
    bool HasExternal() override { return true; }
    // Records the exact spelling script used, then matches its lowercased form against the
    // lowercase list, so GetApiVersion and GETAPIVERSION both count as known.
    bool HasExternalMember(const std::u16string& name) override
    {
        asked.push_back(name);
        const std::u16string known[] = {u"record", u"getapiversion", u"sum", u"nothing", u"fail"};
        return std::find(std::begin(known), std::end(known), Lower(name)) != std::end(known);
    }
    bool CallExternal(const std::u16string& name, const std::vector<ScriptValue>& args, ScriptValue& result) override
    {
        calls.push_back({name, args});
        const std::u16string member = Lower(name);
        // Returning false makes the call fail, which script sees as a thrown error.
        if (member == u"fail")
            return false;
        if (member == u"getapiversion")
            result = ScriptValue::MakeString(u"1");
        if (member == u"sum") {
            std::int32_t sum = 0;
            for (const ScriptValue& arg : args)
                sum += arg.Int32();
            // Each argument is read as a 32-bit integer, so Sum(2, 3) gives 5. Members other than
            // getapiversion and sum leave result as it came.
            result = ScriptValue::MakeInt32(sum);
        }
        return true;
    }
};

// The script engine's site: offers `external` and keeps the engine's errors.
class CScriptSite final : public IActiveScriptSite {
public:
    // Keeps a plain pointer. The fixture's m_external outlives this site, and GetItemInfo adds a
    // reference for each copy it hands out.
    explicit CScriptSite(::IDispatch* external) : m_external(external) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IActiveScriptSite))
            return E_NOINTERFACE;
        *out = this;
        return S_OK;
    }
    // Lives on the fixture, longer than the engine.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetLCID(LCID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetItemInfo(LPCOLESTR name, DWORD mask, IUnknown** item, ITypeInfo** info) override
    {
        if (item != nullptr)
            *item = nullptr;
        if (info != nullptr)
            *info = nullptr;
        // Only `external` is known. Type info is never supplied, only the object itself when the
        // engine asks for IUnknown.
        if (wcscmp(name, L"external") != 0)
            return TYPE_E_ELEMENTNOTFOUND;
        if ((mask & SCRIPTINFO_IUNKNOWN) && item != nullptr) {
            *item = m_external;
            m_external->AddRef();
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDocVersionString(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnScriptTerminate(const VARIANT*, const EXCEPINFO*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnStateChange(SCRIPTSTATE) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnScriptError(IActiveScriptError*) override
    {
        ++errors;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnEnterScript() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLeaveScript() override { return S_OK; }

    int errors = 0;

private:
    ::IDispatch* m_external;  // Windows' own: the program's bridge has a class of the same name
};

class ExternalFromScript : public testing::Test {
protected:
    void SetUp() override
    {
        // The dispatch gets its host before any script runs. The site is set before InitNew, and
        // `external` is added as a visible named item before the engine is connected, after which
        // expressions can name it.
        ASSERT_TRUE(InitializeBrowserControlThread());
        m_external->SetHost(pageHost);
        ASSERT_EQ(CoCreateInstance(kClsidJScript, nullptr, CLSCTX_INPROC_SERVER, IID_IActiveScript, m_script.OutVoid()), S_OK);
        m_parser = m_script.Query<IActiveScriptParse>(kIidActiveScriptParse);
        ASSERT_TRUE(m_parser);
        ASSERT_EQ(m_script->SetScriptSite(&m_site), S_OK);
        ASSERT_EQ(m_parser->InitNew(), S_OK);
        ASSERT_EQ(m_script->AddNamedItem(L"external", SCRIPTITEM_ISVISIBLE), S_OK);
        ASSERT_EQ(m_script->SetScriptState(SCRIPTSTATE_CONNECTED), S_OK);
    }
    void TearDown() override
    {
        // m_script stays empty if SetUp stopped before creating the engine. Closing first makes
        // the engine drop its references to `external` before the dispatch loses its host.
        if (m_script)
            m_script->Close();
        m_external->SetHost(nullptr);
    }

    // The expression's value; undefined and a script error both give an empty variant.
    HRESULT Evaluate(const wchar_t* expression, CScopedVariant& value)
    {
        // ParseScriptText may fill these strings on failure. They are freed whatever the result,
        // and freeing a null BSTR does nothing.
        EXCEPINFO exception{};
        // SCRIPTTEXT_ISEXPRESSION makes the engine return the expression's value into value,
        // rather than only running it.
        const HRESULT hr = m_parser->ParseScriptText(expression, nullptr, nullptr, nullptr, 0, 0, SCRIPTTEXT_ISEXPRESSION,
                                                     value.Out(), &exception);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        return hr;
    }
    // A result other than S_OK is reported as a test failure naming the expression; the value,
    // then empty, still converts.
    ScriptValue Value(const wchar_t* expression)
    {
        CScopedVariant value;
        EXPECT_EQ(Evaluate(expression, value), S_OK) << expression;
        return ScriptValueFromVariant(value.Get());
    }
    void Detach() { m_external->SetHost(nullptr); }
    CRecordingHost host;
    // The host the page's `window.external` asks.
    IWebViewHost* pageHost = &host;

private:
    // Declared before m_site, which is built from it, and destroyed after m_script and m_parser,
    // so the engine lets go of the dispatch first.
    CComRef<CExternalDispatch> m_external{CExternalDispatch::Create()};
    CScriptSite m_site{m_external.Get()};
    CComRef<IActiveScript> m_script;
    CComRef<IActiveScriptParse> m_parser;
};

TEST_F(ExternalFromScript, ArgumentsArriveInScriptOrderWithTheirTypes)
{
    // The last string is a lone surrogate, then x, then a surrogate pair, and the UTF-16 reaches
    // the host unchanged, unpaired unit included. The whole number 2 arrives as Int32, 3.5 as
    // Double, and undefined as a default ScriptValue.
    Value(L"external.Record('a', 2, 3.5, true, false, null, undefined, '\\ud800x\\ud83d\\ude00')");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, u"Record");
    const std::vector<ScriptValue> expected = {
        ScriptValue::MakeString(u"a"),      ScriptValue::MakeInt32(2),        ScriptValue::MakeDouble(3.5),
        ScriptValue::MakeBoolean(true),     ScriptValue::MakeBoolean(false),  ScriptValue::MakeNull(),
        ScriptValue(),                      ScriptValue::MakeString(u"\xD800x\U0001F600"),
    };
    EXPECT_EQ(host.calls[0].args, expected);
}

TEST_F(ExternalFromScript, NamesReachTheHostAsScriptSpellsThem)
{
    EXPECT_EQ(Value(L"external.getapiversion()"), ScriptValue::MakeString(u"1"));
    EXPECT_EQ(Value(L"external.GETAPIVERSION()"), ScriptValue::MakeString(u"1"));
    Value(L"external.record(1)");
    ASSERT_EQ(host.calls.size(), 3u);
    EXPECT_EQ(host.calls[0].name, u"getapiversion");
    EXPECT_EQ(host.calls[1].name, u"GETAPIVERSION");
    EXPECT_EQ(host.calls[2].name, u"record");
    // HasExternalMember is also asked with the script's spelling.
    EXPECT_NE(std::find(host.asked.begin(), host.asked.end(), u"GETAPIVERSION"), host.asked.end());
}

TEST_F(ExternalFromScript, MembersGiveTheirValuesBack)
{
    EXPECT_EQ(Value(L"external.GetApiVersion()"), ScriptValue::MakeString(u"1"));
    EXPECT_EQ(Value(L"external.Sum(2, 3) + 1"), ScriptValue::MakeInt32(6));
    // Nothing returns true without setting a result, which script sees as undefined.
    EXPECT_EQ(Value(L"typeof external.Nothing()"), ScriptValue::MakeString(u"undefined"));
}

TEST_F(ExternalFromScript, AnUnknownNameOrAFailedCallIsAScriptError)
{
    CScopedVariant value;
    // Missing fails at the name lookup, because HasExternalMember refuses it, so CallExternal is
    // never reached.
    EXPECT_TRUE(FAILED(Evaluate(L"external.Missing()", value)));
    EXPECT_EQ(Value(L"(function () { try { external.Missing(); return 'ran'; } catch (e) { return 'threw'; } })()"),
              ScriptValue::MakeString(u"threw"));
    EXPECT_EQ(Value(L"(function () { try { external.Fail(); return 'ran'; } catch (e) { return 'threw'; } })()"),
              ScriptValue::MakeString(u"threw"));
    ASSERT_EQ(host.calls.size(), 1u);  // only Fail reached the host
    EXPECT_EQ(host.calls[0].name, u"Fail");
}

TEST_F(ExternalFromScript, AMemberReadAsAValueIsAFunctionThatCalls)
{
    // Reading the member yields a callable value, not undefined. The call happens only when that
    // value is invoked, here through a local variable.
    EXPECT_NE(Value(L"typeof external.Record"), ScriptValue::MakeString(u"undefined"));
    EXPECT_TRUE(host.calls.empty());  // reading the member calls nothing
    Value(L"(function () { var f = external.Record; f('later'); })()");
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].args, std::vector<ScriptValue>{ScriptValue::MakeString(u"later")});
}

TEST_F(ExternalFromScript, AfterTheViewIsGoneCallsThrowAndReachNobody)
{
    EXPECT_EQ(Value(L"external.Sum(1)"), ScriptValue::MakeInt32(1));
    // With the host removed, the call throws and the host is not told; the one earlier call is the
    // only one recorded.
    Detach();
    EXPECT_EQ(Value(L"(function () { try { external.Sum(1); return 'ran'; } catch (e) { return 'threw'; } })()"),
              ScriptValue::MakeString(u"threw"));
    EXPECT_EQ(host.calls.size(), 1u);
}

class PageWindow : public CWnd {
public:
    // A 200 by 100 popup that parents the web host's control.
    bool Create() { return CreateEx(0, "page", WS_POPUP, {0, 0, 200, 100}, kNoWindow, 0); }
};

// The same script calls reaching the program's own bridge (the web host's browser and its
// dispatch), as pages call it through the browser control.
class ProgramBridgeFromScript : public ExternalFromScript {
protected:
    static constexpr UINT kControlId = 7;

    // The fake platform is installed before any window exists. pageHost is pointed at the web
    // host's browser before the base SetUp hands it to the dispatch.
    void SetUp() override
    {
        CFakePlatform::InstallNew();
        ASSERT_TRUE(window.Create());
        ASSERT_TRUE(web.Create(window, {0, 0, 200, 100}, kControlId, nullptr));
        pageHost = &web.Browser();
        ExternalFromScript::SetUp();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the engine closes and the dispatch is detached before the
        // browser and its window go.
        ExternalFromScript::TearDown();
        web.TearDown();
        window.DestroyWindow();
    }

    PageWindow window;
    test::RecordingCallbacks callbacks;
    // Declared after callbacks, which it records into, so callbacks is built first and destroyed
    // last.
    CWebHost web{false, &callbacks};
};

TEST_F(ProgramBridgeFromScript, PageCallsReachTheWindowInAnyCase)
{
    // The first argument names the method. getApiVersion answers "1" without adding to callbacks,
    // so only the next two calls are recorded, the three-argument open with a trailing 0.
    EXPECT_EQ(Value(L"external.WD_JAPI('getApiVersion')"), ScriptValue::MakeString(u"1"));
    Value(L"external.wd_japi('ShowIM', '\u4e2d\u6587')");
    Value(L"external.OpenGameWindowNew('a', 'b', 'c')");
    const std::vector<std::string> expected = {"OnShowIM(中文)", "OnOpenGameWindowNew(a,b,c,0)"};
    EXPECT_EQ(callbacks.calls, expected);
    CScopedVariant value;
    // An unknown member fails before any callback, so the recorded list keeps its two entries.
    EXPECT_TRUE(FAILED(Evaluate(L"external.NoSuchMethod()", value)));
    EXPECT_EQ(callbacks.calls.size(), expected.size());
}

}  // namespace
}  // namespace velmoor
