/*
 * Copies a rectangle of the X root window into a JUCE RGB image, and returns a null image if the
 * display cannot be opened or XGetImage fails. Each X pixel is split into channels using the
 * XImage's red, green and blue masks, and shiftOf turns each mask into its shift, so a mask of
 * 0xff0000 gives 16. The XImage and the display connection are released before returning.
 */
#include "ScreenGrab.h"

// Xlib's macros (None, Bool, Status...) would clash with JUCE's names, so Xlib
// stays in this file and after every JUCE header.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Counts the mask's trailing zero bits; a zero mask gives 0.
int shiftOf (unsigned long mask)
{
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}
} // namespace

juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    juce::Image result;

    // area is in root-window coordinates; ZPixmap with AllPlanes fetches whole pixel values, which
    // XGetPixel then reads one at a time.
    if (auto* xImage = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                  static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()),
                                  AllPlanes, ZPixmap))
    {
        result = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false, juce::SoftwareImageType());
        const int redShift = shiftOf (xImage->red_mask);
        const int greenShift = shiftOf (xImage->green_mask);
        const int blueShift = shiftOf (xImage->blue_mask);

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (xImage, x, y);
                result.setPixelAt (x, y, juce::Colour (static_cast<juce::uint8> ((pixel & xImage->red_mask) >> redShift),
                                                       static_cast<juce::uint8> ((pixel & xImage->green_mask) >> greenShift),
                                                       static_cast<juce::uint8> ((pixel & xImage->blue_mask) >> blueShift)));
            }

        XDestroyImage (xImage);
    }

    XCloseDisplay (display);
    return result;
}
