// A look at the Windows backend by eye: a layered window with a half-transparent picture and
// Chinese text, a double-buffered window, a tray icon and a Chinese message box. It ends when
// the box is answered.
//   win32_backend_look.exe [icon.png]
#include <fstream>
#include <iterator>
#include <vector>

#include <cairo.h>

#include "platform/CWnd.h"
#include "platform/win32/CWin32Platform.h"

namespace velmoor {
namespace {

constexpr RECT kLayeredRect{60, 60, 460, 360};
constexpr RECT kPaintedRect{520, 60, 900, 300};
constexpr UINT kTrayCallback = WM_USER + 100;
constexpr UINT kShowBox = WM_USER + 101;
constexpr int kTextSize = 16;
constexpr int kWrapWidth = 320;

const FontRequest kSongTi{"宋体", kTextSize, FontWeight::Regular, FontSlant::Upright, FontCharSet::ChineseGb2312};

class CLayeredLook : public CWnd {
protected:
    int OnCreate() override
    {
        const int width = RectWidth(kLayeredRect);
        const int height = RectHeight(kLayeredRect);
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(picture);
        // Left half opaque, right half at half alpha; a transparent hole in the middle.
        cairo_set_source_rgba(cr, 0.1, 0.4, 0.8, 1.0);
        cairo_rectangle(cr, 0, 0, width / 2.0, height);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 0.9, 0.3, 0.1, 0.5);
        cairo_rectangle(cr, width / 2.0, 0, width / 2.0, height);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_arc(cr, width / 2.0, height / 2.0, 40, 0, 2 * 3.14159265);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_set_source_rgb(cr, 1, 1, 1);
        Platform().Fonts().PaintText(cr, "分层窗口：左边不透明，右边半透明", kSongTi, {12, 12}, IFontEngine::kNoWrap);
        cairo_destroy(cr);
        UpdateLayeredWindow(picture);
        cairo_surface_destroy(picture);
        return 0;
    }
};

class CPaintedLook : public CWnd {
protected:
    void OnPaint(cairo_t* cr) override
    {
        cairo_set_source_rgb(cr, 0.98, 0.98, 0.98);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.89, 0.82, 0.05);
        cairo_rectangle(cr, 0, 0, RectWidth(kPaintedRect), 30);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        Platform().Fonts().PaintText(cr, "双缓冲窗口 Velmoor--一区(F9刷新)", kSongTi, {8, 6}, IFontEngine::kNoWrap);
        const std::string wrapped = "确定要退出吗？这一段文字在三百二十像素处换行, with some English words in between.";
        const SIZE size = Platform().Fonts().MeasureText(cr, wrapped, kSongTi, kWrapWidth);
        cairo_set_source_rgb(cr, 0.85, 0.9, 1.0);
        cairo_rectangle(cr, 8, 48, size.cx, size.cy);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        Platform().Fonts().PaintText(cr, wrapped, kSongTi, {8, 48}, kWrapWidth);
    }
};

class CTrayOwner : public CWnd {
public:
    std::unique_ptr<CTrayIcon> icon;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kTrayCallback && lParam == WM_RBUTTONDOWN && icon)
            icon->PopupMenu();
        if (message == kShowBox) {
            Platform().ShowMessageBox("确定要退出吗？", "退出提示", MB_OKCANCEL | MB_ICONQUESTION, kNoWindow);
            Platform().QuitMessageLoop(0);
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::vector<unsigned char> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace
}  // namespace velmoor

int main(int argc, char** argv)
{
    using namespace velmoor;
    auto platform = CWin32Platform::Create();
    if (!platform)
        return 1;
    CPlatform::Install(std::move(platform));
    const std::vector<unsigned char> icon = argc > 1 ? ReadFile(argv[1]) : std::vector<unsigned char>{};
    CLayeredLook layered;
    layered.CreateEx(0, "分层窗口", WS_POPUP | WS_VISIBLE, kLayeredRect, kNoWindow, 0);
    layered.SetIconPng(icon);
    CPaintedLook painted;
    painted.CreateEx(0, "双缓冲窗口", WS_POPUP | WS_VISIBLE, kPaintedRect, kNoWindow, 0);
    CTrayOwner owner;
    owner.CreateEx(0, "tray owner", WS_POPUP, {0, 0, 1, 1}, kNoWindow, 0);
    TrayIconParams params;
    params.owner = owner.GetSafeHwnd();
    params.id = 5;
    params.callbackMessage = kTrayCallback;
    params.iconPng = icon;
    params.tip = "OrvelVelmoor";
    params.menu = {{40005, "隐藏/显示(F10)"}, {40006, "清除缓存"}, {40010, "设置"}, {40007, "退出"}};
    owner.icon = Platform().CreateTrayIcon(params);
    owner.PostMsg(kShowBox, 0, 0);
    const int code = Platform().RunMessageLoop();
    owner.icon.reset();
    return code;
}
