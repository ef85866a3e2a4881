#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

/** The mean of the 2 by 2 block of the full-size image behind one window pixel. */
inline juce::Colour halfScale (const juce::Image& full, int x, int y)
{
    int r = 0, g = 0, b = 0;

    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx)
        {
            const auto c = full.getPixelAt (2 * x + dx, 2 * y + dy);
            r += c.getRed();
            g += c.getGreen();
            b += c.getBlue();
        }

    return juce::Colour (static_cast<juce::uint8> (r / 4), static_cast<juce::uint8> (g / 4), static_cast<juce::uint8> (b / 4));
}

/** The largest difference of any one colour channel. */
inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}
