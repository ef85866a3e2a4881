/*
 * Opens the plug-in's editor on a processor owned by the test, with no window, and gives each test
 * typed access to the editor's nine children and to the parameter tree. Each test gets a fresh
 * fixture, so the editor exists before the test body runs. Values go in through setFromHost and
 * come back through valueOf, both in the parameters' plain units.
 */
#pragma once

#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

/** A processor with its editor opened as a host opens it. */
class EditorFixture : public testing::Test
{
protected:
    EditorFixture() { open(); }

    /* Call only with no editor open, as the constructor does and as tests do after editor.reset():
       createEditorIfNeeded hands back the active editor if there is one. */
    void open() { editor.reset (processor.createEditorIfNeeded()); }

    TWFennrowAudioProcessorEditor& fennrowEditor() const
    {
        auto* e = dynamic_cast<TWFennrowAudioProcessorEditor*> (editor.get());
        EXPECT_NE (e, nullptr);
        return *e;
    }

    /** One parameter's knob, label and hover area, found as the editor adds them. */
    struct Controls
    {
        juce::Slider* knob = nullptr;
        juce::Label* label = nullptr;
        juce::Component* hoverArea = nullptr;
    };

    enum Knob { threshold, gain, air };

    Controls controls (Knob which) const
    {
        /* Each parameter owns three consecutive children, so gain (1) maps to children 3, 4 and 5.
           The indices hold only until a label is brought to the front, which moves it to the end
           of the child list. */
        const auto first = static_cast<int> (which) * 3;
        return { dynamic_cast<TWFennrowAudioProcessorEditor::HoverableSlider*> (editor->getChildComponent (first)),
                 dynamic_cast<TWFennrowAudioProcessorEditor::HoverableLabel*> (editor->getChildComponent (first + 1)),
                 dynamic_cast<TWFennrowAudioProcessorEditor::LabelHoverArea*> (editor->getChildComponent (first + 2)) };
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) const
    {
        return *processor.apvts.getParameter (id);
    }

    /** As a host's automation does it, on the message thread. */
    void setFromHost (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.beginChangeGesture();
        /* The host speaks in 0 to 1, so the plain value is normalised through the parameter's own
           range first, inside a gesture as automation brackets it. */
        p.setValueNotifyingHost (p.convertTo0to1 (value));
        p.endChangeGesture();
    }

    float valueOf (const juce::String& id) const
    {
        return processor.apvts.getRawParameterValue (id)->load();
    }

    static juce::MouseEvent mouseEventOn (juce::Component& component, int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto centre = component.getLocalBounds().getCentre().toFloat();
        /* Empty modifiers, so no button counts as held; the target is both the event's and the
           originating component, pressed at its centre, and clicks is the count a double-click
           handler sees. */
        return { juce::Desktop::getInstance().getMainMouseSource(), centre, {},
                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY, &component, &component, now, centre, now, clicks, false };
    }

    /* Declared before the editor so it is destroyed after it, since the editor's processor member
       refers to it. */
    TWFennrowAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
