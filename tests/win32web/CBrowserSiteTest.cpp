/*
 * Checks what the browser control's container site reports back: the host info flags, whether the
 * context menu is suppressed, the external object given to pages, and COM identity across its
 * interfaces. The site is created with an external dispatch object. Most tests give it a
 * CChoosingHost, whose public fields decide each answer. Without SetHost, the site falls back to
 * the control's own defaults.
 */
#include "platform/win32/web/CBrowserSite.h"

#include <gtest/gtest.h>

#include "platform/win32/web/CComRef.h"

namespace velmoor {
namespace {

// Each answer comes straight from a public field, which a test can change between calls.
class CChoosingHost : public IWebViewHost {
public:
    bool suppressMenu = true;
    DWORD flags = 0;
    bool external = true;

    bool SuppressContextMenu() override { return suppressMenu; }
    DWORD HostFlags() override { return flags; }
    bool HasExternal() override { return external; }
    bool HasExternalMember(const std::u16string&) override { return false; }
    bool CallExternal(const std::u16string&, const std::vector<ScriptValue>&, ScriptValue&) override { return false; }
};

class BrowserSite : public testing::Test {
protected:
    CChoosingHost host;
    CComRef<CExternalDispatch> external{CExternalDispatch::Create()};
    CComRef<CBrowserSite> site{CBrowserSite::Create(nullptr, external.Get())};
};

TEST_F(BrowserSite, TheHostChoosesFrameScrollBarsAndMenu)
{
    site->SetHost(&host);
    // The host's bits for the frame and the scroll bars pass; nothing else does.
    for (const DWORD flags : {DWORD{0}, DWORD{DOCHOSTUIFLAG_NO3DBORDER}, DWORD{DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO},
                              DWORD{DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DIALOG}}) {
        host.flags = flags;
        DOCHOSTUIINFO info{};
        info.cbSize = sizeof info;
        ASSERT_EQ(site->GetHostInfo(&info), S_OK);
        // For example, SCROLL_NO | DIALOG comes out as SCROLL_NO alone; the failure message prints
        // the input flags.
        EXPECT_EQ(info.dwFlags, flags & (DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO)) << flags;
    }
    POINT point{};
    EXPECT_EQ(site->ShowContextMenu(0, &point, nullptr, nullptr), S_OK);  // handled: no menu
    host.suppressMenu = false;
    // S_FALSE tells the control to show its own menu.
    EXPECT_EQ(site->ShowContextMenu(0, &point, nullptr, nullptr), S_FALSE);
}

TEST_F(BrowserSite, PagesGetTheExternalObjectOnlyWhenTheHostOffersOne)
{
    IDispatch* given = nullptr;
    EXPECT_EQ(site->GetExternal(&given), E_NOTIMPL);  // no host yet
    EXPECT_EQ(given, nullptr);
    site->SetHost(&host);
    ASSERT_EQ(site->GetExternal(&given), S_OK);
    // The site hands out the same external object it was created with and adds a reference, which
    // the test gives back with Release.
    EXPECT_EQ(given, static_cast<IDispatch*>(external.Get()));
    given->Release();
    host.external = false;
    EXPECT_EQ(site->GetExternal(&given), E_NOTIMPL);
    EXPECT_EQ(given, nullptr);
}

TEST_F(BrowserSite, WithoutAHostTheControlKeepsItsDefaults)
{
    DOCHOSTUIINFO info{};
    info.cbSize = sizeof info;
    EXPECT_EQ(site->GetHostInfo(&info), E_NOTIMPL);
    POINT point{};
    EXPECT_EQ(site->ShowContextMenu(0, &point, nullptr, nullptr), S_FALSE);
}

TEST_F(BrowserSite, AnswersForEveryContainerInterfaceWithOneIdentity)
{
    const IID interfaces[] = {IID_IOleClientSite, IID_IOleWindow, IID_IOleInPlaceSite, IID_IOleInPlaceUIWindow,
                              IID_IOleInPlaceFrame, IID_IDocHostUIHandler};
    // COM identity rule: every interface queried must yield this same IUnknown pointer.
    CComRef<IUnknown> identity = site.Query<IUnknown>(IID_IUnknown);
    for (const IID& iid : interfaces) {
        CComRef<IUnknown> part;
        ASSERT_EQ(site->QueryInterface(iid, part.OutVoid()), S_OK);
        EXPECT_EQ(part.Query<IUnknown>(IID_IUnknown).Get(), identity.Get());
    }
    CComRef<IUnknown> none;
    // IDispatch is not part of the site, and the out pointer is left empty on refusal.
    EXPECT_EQ(site->QueryInterface(IID_IDispatch, none.OutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(none);
}

}  // namespace
}  // namespace velmoor
