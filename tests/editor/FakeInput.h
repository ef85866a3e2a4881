#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <memory>

/** The X server's own pointer and keyboard, driven through the XTEST extension:
    the events reach every client as if a person had moved the mouse or typed,
    and the server's pointer position (which JUCE asks for) moves with them. */
class FakeInput
{
public:
    FakeInput();
    ~FakeInput();

    /** False without an X display or without the XTEST extension. */
    bool isAvailable() const noexcept;

    void moveTo (juce::Point<int> screenPosition);
    void pressButton();
    void releaseButton();
    bool isButtonHeld() const noexcept { return buttonHeld; }

    /** Printable ASCII only, with Shift where the keyboard map needs it. */
    void type (const juce::String& text);
    void pressReturn();
    void pressEscape();

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
    bool buttonHeld = false;

    JUCE_DECLARE_NON_COPYABLE (FakeInput)
};
