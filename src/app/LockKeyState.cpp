#include "app/LockKeyState.h"

#include <QGuiApplication>

#if QT_CONFIG(xcb)
// Xlib's macros (Bool, None, Status...) clash with Qt's names: it comes last.
#include <X11/XKBlib.h>
#endif

namespace LockKeyState {

#if QT_CONFIG(xcb)
namespace {

// The Xkb indicator names every standard keymap gives its lock lights.
const char* IndicatorName(Key key)
{
    switch (key) {
    case Key::Caps:
        return "Caps Lock";
    case Key::Num:
        return "Num Lock";
    case Key::Scroll:
        return "Scroll Lock";
    }
    return nullptr;
}

} // namespace
#endif

std::optional<bool> IsOn([[maybe_unused]] Key key)
{
#if QT_CONFIG(xcb)
    // Only an X server can be asked; offscreen and Wayland give no answer.
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return std::nullopt;
    Display* display = x11->display();
    const char* name = IndicatorName(key);
    if (display == nullptr || name == nullptr)
        return std::nullopt;

    // Only look the atom up: a keymap without that indicator has no answer.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0)
        return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != False;
#else
    return std::nullopt;
#endif
}

} // namespace LockKeyState
