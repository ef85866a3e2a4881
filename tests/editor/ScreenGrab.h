#pragma once

#include <juce_graphics/juce_graphics.h>

/** What the X server shows in an area of the screen, windows of every client
    included (the plug-in draws into a window of its own). Invalid on failure. */
juce::Image grabScreenArea (juce::Rectangle<int> area);
