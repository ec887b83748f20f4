/*
 * Drives the browser event sink directly through IDispatch::Invoke, the way the web browser
 * control would, and checks two things: what reaches a recording handler, and what the sink writes
 * back into the event's cancel flag. CEventArguments builds each event's arguments in their
 * declared order, and Params hands them over reversed, as DISPPARAMS expects. Fire invokes the
 * sink and then calls ForgetFrames, so the fake frame pointer is never released. Some handler
 * fields choose its answers (allowNavigation, cancelError); others record what it was given (seen,
 * lastFrame, lastStatus).
 */
#include "platform/win32/web/CBrowserEventSink.h"

#include <string>
#include <vector>

#include <exdisp.h>
#include <exdispid.h>

#include <gtest/gtest.h>

#include "platform/win32/web/CComRef.h"

namespace velmoor {
namespace {

// A made-up frame address. The tests only compare it with what the handler receives, and
// ForgetFrames keeps CEventArguments' destructor from calling Release on it.
IDispatch* const kPage = reinterpret_cast<IDispatch*>(0x1000);

// Records each callback as a short line in seen, so tests can compare the exact order of events;
// the two bool fields choose what the vetoable callbacks return.
class CRecordingHandler : public IBrowserEventHandler {
public:
    std::vector<std::string> seen;
    IDispatch* lastFrame = nullptr;
    LONG lastStatus = 0;
    bool allowNavigation = true;
    bool cancelError = false;

    bool OnBeforeNavigate(IDispatch* frame, const std::string& url) override
    {
        lastFrame = frame;
        seen.push_back("before " + url);
        // Returning false refuses the navigation; the first test expects the sink to turn that
        // into VARIANT_TRUE in the event's cancel flag.
        return allowNavigation;
    }
    void OnNewWindow(const std::string& url) override { seen.push_back("new window " + url); }
    void OnNavigateComplete(IDispatch* frame, const std::string& url) override
    {
        lastFrame = frame;
        seen.push_back("navigated " + url);
    }
    void OnDocumentComplete(IDispatch* frame, const std::string& url) override
    {
        lastFrame = frame;
        seen.push_back("document " + url);
    }
    void OnTitleChange(const std::string& title) override { seen.push_back("title " + title); }
    void OnWindowClosing() override { seen.push_back("closing"); }
    bool OnNavigateError(IDispatch* frame, const std::string& url, LONG status) override
    {
        lastFrame = frame;
        lastStatus = status;
        seen.push_back("error " + url);
        // Returning true is expected to make the sink set the event's cancel flag, as the navigate
        // error test checks for both values.
        return cancelError;
    }
};

// An event's arguments in the order the event declares them; the control passes them last first.
class CEventArguments {
public:
    // Only m_values and m_referred own resources. m_reversed holds shallow copies of m_values'
    // variants and is left alone, so no BSTR is freed twice.
    ~CEventArguments()
    {
        for (VARIANT& v : m_values)
            VariantClear(&v);
        for (VARIANT& v : m_referred)
            VariantClear(&v);
    }
    CEventArguments& Frame(IDispatch* frame)
    {
        VARIANT& v = Add();
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = frame;
        m_frames.push_back(&v);
        return *this;
    }
    // A text by reference to a variant, as the control passes addresses.
    CEventArguments& TextRef(const wchar_t* text)
    {
        // Each TextRef or NumberRef call takes the next of the kMostReferred slots, so one object
        // can build at most four referenced values. The referred variant lives in the object, not
        // in m_values, so the address stays valid.
        VARIANT& referred = m_referred[m_referredCount++];
        V_VT(&referred) = VT_BSTR;
        V_BSTR(&referred) = SysAllocString(text);
        VARIANT& v = Add();
        V_VT(&v) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&v) = &referred;
        return *this;
    }
    CEventArguments& Text(const wchar_t* text)
    {
        VARIANT& v = Add();
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = SysAllocString(text);
        return *this;
    }
    CEventArguments& NumberRef(LONG number)
    {
        VARIANT& referred = m_referred[m_referredCount++];
        V_VT(&referred) = VT_I4;
        V_I4(&referred) = number;
        VARIANT& v = Add();
        V_VT(&v) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&v) = &referred;
        return *this;
    }
    // A VT_EMPTY placeholder for an argument the sink is not expected to read; it keeps later
    // arguments at their declared positions.
    CEventArguments& Empty()
    {
        Add();
        return *this;
    }
    // Points the argument at the public cancel field, so whatever the sink writes through the
    // reference can be read after Fire; it starts as VARIANT_FALSE.
    CEventArguments& Cancel()
    {
        VARIANT& v = Add();
        V_VT(&v) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&v) = &cancel;
        return *this;
    }
    DISPPARAMS Params()
    {
        // DISPPARAMS lists positional arguments last first. For BeforeNavigate2's seven arguments
        // the frame ends up at index 6 and Cancel at index 0. The copy is shallow, sharing BSTRs
        // with m_values.
        m_reversed.assign(m_values.rbegin(), m_values.rend());
        // The frames are not ours to release.
        return {m_reversed.data(), nullptr, static_cast<UINT>(m_reversed.size()), 0};
    }
    // Called after each Invoke. Marking the frame slots VT_EMPTY makes the destructor's
    // VariantClear skip them rather than release kPage.
    void ForgetFrames()
    {
        for (VARIANT* v : m_frames)
            V_VT(v) = VT_EMPTY;
    }

    VARIANT_BOOL cancel = VARIANT_FALSE;

private:
    VARIANT& Add()
    {
        m_values.emplace_back();
        VariantInit(&m_values.back());
        return m_values.back();
    }
    static constexpr int kMostReferred = 4;
    // Frame stores addresses of elements of this vector, so it must not reallocate. The reserve of
    // eight covers the largest event built here, BeforeNavigate2 with seven arguments.
    std::vector<VARIANT> m_values = [] {
        std::vector<VARIANT> values;
        values.reserve(8);  // the frames keep pointing at their own slots
        return values;
    }();
    std::vector<VARIANT> m_reversed;
    std::vector<VARIANT*> m_frames;
    VARIANT m_referred[kMostReferred] = {};
    int m_referredCount = 0;
};

class BrowserEventSink : public testing::Test {
protected:
    // Calls the sink exactly as the control would, with no result, exception or argument-error
    // slots, and expects S_OK even when the arguments are short, as the detached test relies on.
    void Fire(DISPID id, CEventArguments& args)
    {
        DISPPARAMS params = args.Params();
        EXPECT_EQ(m_sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
        args.ForgetFrames();
    }

    CRecordingHandler handler;
    // The handler is declared first, so it exists before the sink is created from it and is
    // destroyed after the sink.
    CComRef<CBrowserEventSink> m_sink{CBrowserEventSink::Create(&handler)};
};

TEST_F(BrowserEventSink, BeforeNavigateGivesTheAddressAndCancelsWhenRefused)
{
    // Builds fresh arguments on each pass, so a cancel value left by the previous pass cannot
    // satisfy the check.
    for (const bool allow : {true, false}) {
        handler.allowNavigation = allow;
        CEventArguments args;
        args.Frame(kPage).TextRef(L"http://web.orvel.com/中").Empty().Empty().Empty().Empty().Cancel();
        Fire(DISPID_BEFORENAVIGATE2, args);
        EXPECT_EQ(handler.seen.back(), "before http://web.orvel.com/中");
        EXPECT_EQ(handler.lastFrame, kPage);
        EXPECT_EQ(args.cancel, allow ? VARIANT_FALSE : VARIANT_TRUE);
    }
}

TEST_F(BrowserEventSink, NavigateErrorGivesTheStatusAndCancelsWhenTheHandlerShowsAPage)
{
    for (const bool cancel : {false, true}) {
        handler.cancelError = cancel;
        CEventArguments args;
        args.Frame(kPage).TextRef(L"http://127.0.0.1:9/").Empty().NumberRef(503).Cancel();
        Fire(DISPID_NAVIGATEERROR, args);
        EXPECT_EQ(handler.seen.back(), "error http://127.0.0.1:9/");
        EXPECT_EQ(handler.lastStatus, 503);
        EXPECT_EQ(args.cancel, cancel ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

TEST_F(BrowserEventSink, NewWindowsAndClosingAreAlwaysCancelled)
{
    CEventArguments newWindow;
    // NewWindow3's order is: window out-pointer, cancel, flags, the opener's address, then the new
    // address. The new address is the one the handler is given.
    newWindow.Empty().Cancel().Empty().Text(L"http://from/").Text(L"http://to/");
    Fire(DISPID_NEWWINDOW3, newWindow);
    EXPECT_EQ(newWindow.cancel, VARIANT_TRUE);
    CEventArguments closing;
    closing.Empty().Cancel();
    Fire(DISPID_WINDOWCLOSING, closing);
    EXPECT_EQ(closing.cancel, VARIANT_TRUE);
    EXPECT_EQ(handler.seen, (std::vector<std::string>{"new window http://to/", "closing"}));
}

TEST_F(BrowserEventSink, CompletionsAndTitlesPassOn)
{
    CEventArguments navigated;
    navigated.Frame(kPage).TextRef(L"http://a/");
    Fire(DISPID_NAVIGATECOMPLETE2, navigated);
    CEventArguments document;
    document.Frame(kPage).TextRef(L"http://a/");
    Fire(DISPID_DOCUMENTCOMPLETE, document);
    CEventArguments title;
    title.Text(L"标题");
    Fire(DISPID_TITLECHANGE, title);
    EXPECT_EQ(handler.seen, (std::vector<std::string>{"navigated http://a/", "document http://a/", "title 标题"}));
}

// After Detach, events still return S_OK, but the cancel flag stays VARIANT_FALSE and the handler
// sees nothing.
TEST_F(BrowserEventSink, ADetachedSinkStillAnswersTheControlButCallsNobody)
{
    m_sink->Detach();
    CEventArguments args;
    args.Frame(kPage).TextRef(L"http://a/").Empty().Empty().Empty().Empty().Cancel();
    Fire(DISPID_BEFORENAVIGATE2, args);
    CEventArguments missing;  // fewer arguments than the event declares
    // Even with no arguments at all, the sink still answers S_OK, as Fire checks.
    Fire(DISPID_NAVIGATEERROR, missing);
    EXPECT_TRUE(handler.seen.empty());
    EXPECT_EQ(args.cancel, VARIANT_FALSE);
}

}  // namespace
}  // namespace velmoor
