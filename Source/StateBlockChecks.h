#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Whether a state block holds text that JUCE's XML parser would mishandle
    (read past its end, loop or recurse without bound). No save ever writes
    such text, so the block is refused before the parser sees it. */
bool holdsTextTheParserMishandles (const void* data, int sizeInBytes);

/** Makes a tree read from a state block safe to hand to the parameters: no
    repeated attributes, and no "value" that reads as not-a-number. */
void cleanUpRestoredState (juce::ValueTree& state, const juce::AudioProcessorValueTreeState& parameters);
