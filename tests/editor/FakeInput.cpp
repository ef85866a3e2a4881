/*
 * Sends real pointer and key events to the X server through the XTEST extension. The constructor
 * opens the display and keeps it only if XTEST answers, and each public call checks isAvailable
 * first, so without a display the calls do nothing. Every event is followed by XSync, so it has
 * reached the server before the call returns, and each key is sent as a press and release pair,
 * wrapped in Shift where the keyboard map needs it.
 */
#include "FakeInput.h"

// Xlib's macros (None, Bool, Status...) would clash with JUCE's names, so Xlib
// stays in this file and after every JUCE header.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct FakeInput::Connection
{
    Display* display = nullptr;

    // XSync waits until the server has handled every request sent so far.
    void flush() const { XSync (display, False); }

    void key (KeySym keySym) const
    {
        const auto keyCode = XKeysymToKeycode (display, keySym);

        // Keycode 0 means no key in the current map produces this symbol, so the character is
        // dropped.
        if (keyCode == 0)
            return;

        // A character on a key's second level (%, capitals) needs Shift held.
        const auto needsShift = XkbKeycodeToKeysym (display, keyCode, 0, 0) != keySym;
        const auto shift = XKeysymToKeycode (display, XK_Shift_L);

        if (needsShift)
            XTestFakeKeyEvent (display, shift, True, CurrentTime);

        XTestFakeKeyEvent (display, keyCode, True, CurrentTime);
        XTestFakeKeyEvent (display, keyCode, False, CurrentTime);

        if (needsShift)
            XTestFakeKeyEvent (display, shift, False, CurrentTime);

        flush();
    }
};

FakeInput::FakeInput()
    : connection (std::make_unique<Connection>())
{
    // A null name opens the display named by the DISPLAY environment variable.
    connection->display = XOpenDisplay (nullptr);

    if (connection->display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;

    // Without XTEST the display is closed and nulled, so isAvailable() reports false from here on.
    if (! XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (connection->display);
        connection->display = nullptr;
    }
}

FakeInput::~FakeInput()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool FakeInput::isAvailable() const noexcept
{
    return connection->display != nullptr;
}

void FakeInput::moveTo (juce::Point<int> screenPosition)
{
    if (! isAvailable())
        return;

    // Screen -1 places the pointer on the current screen.
    XTestFakeMotionEvent (connection->display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    connection->flush();
}

void FakeInput::pressButton()
{
    if (! isAvailable())
        return;

    // Button 1 is the primary button; buttonHeld lets a caller release it if a test stops
    // half-way.
    XTestFakeButtonEvent (connection->display, 1, True, CurrentTime);
    connection->flush();
    buttonHeld = true;
}

void FakeInput::releaseButton()
{
    if (! isAvailable())
        return;

    XTestFakeButtonEvent (connection->display, 1, False, CurrentTime);
    connection->flush();
    buttonHeld = false;
}

void FakeInput::type (const juce::String& text)
{
    if (! isAvailable())
        return;

    // Latin-1 keysyms share their values with the characters.
    for (const auto character : text)
        if (character >= 0x20 && character < 0x7f)
            connection->key (static_cast<KeySym> (character));
}

void FakeInput::pressReturn()
{
    if (isAvailable())
        connection->key (XK_Return);
}

void FakeInput::pressEscape()
{
    if (isAvailable())
        connection->key (XK_Escape);
}
