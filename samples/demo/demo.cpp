// A window that paints a coloured panel and a line of text. "--auto-close N" closes it after N ms.
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT_PTR kAutoCloseTimer = 1;

LRESULT CALLBACK demoProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        RECT panel{20, 20, client.right - 20, client.bottom / 2};
        HBRUSH brush = CreateSolidBrush(RGB(32, 96, 192));
        FillRect(dc, &panel, brush);
        DeleteObject(brush);
        RECT line{20, client.bottom / 2 + 20, client.right - 20, client.bottom - 20};
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, "Corvane: a Win32 GUI through an xBase object model", -1, &line, DT_CENTER | DT_WORDBREAK);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kAutoCloseTimer)
            DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

UINT autoCloseMs()
{
    for (int i = 1; i + 1 < __argc; ++i)
        if (std::strcmp(__argv[i], "--auto-close") == 0)
            return static_cast<UINT>(std::strtoul(__argv[i + 1], nullptr, 10));
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = demoProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "CorvaneDemo";
    if (!RegisterClassA(&wc))
        return 1;

    HWND hwnd = CreateWindowA("CorvaneDemo", "Corvane demo", WS_OVERLAPPEDWINDOW, 100, 100, 640, 400, nullptr,
                              nullptr, instance, nullptr);
    if (!hwnd)
        return 1;
    if (UINT ms = autoCloseMs())
        SetTimer(hwnd, kAutoCloseTimer, ms, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
