/*
 * Tests the two knob look-and-feels by painting knobs into cleared images at four times scale and
 * then measuring or comparing pixels. paintKnob is the only drawing path. measureThumb paints a
 * knob twice, once with the thumb made transparent, and difference turns the changed pixels into a
 * centroid and an area, which the KnobThumb cases check against expected positions. The other
 * tests compare exact colours or whole images, so any change in what the styles draw makes them
 * fail.
 */
#include "LookAndFeel/LargeKnobLookAndFeel.h"
#include "LookAndFeel/SmallKnobLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// The sweep runs from 1.2π to 2.8π, 1.6π in all, with angles measured clockwise from twelve
// o'clock, so proportion 0.5 lands at 2π, straight up.
constexpr float defaultStart = juce::MathConstants<float>::pi * 1.2f;
constexpr float defaultEnd = juce::MathConstants<float>::pi * 2.8f;

// Knobs are painted magnified so that the thumb's centre and size can be
// measured to a few hundredths of a pixel.
constexpr int magnification = 4;

// Returns a cleared ARGB image of imageWidth × imageHeight unmagnified pixels; the scale transform
// lets callers give knob bounds in unmagnified units while each unit covers 4 × 4 image pixels.
juce::Image paintKnob (juce::LookAndFeel_V4& lookAndFeel, juce::Slider& slider, int x, int y, int width, int height,
                       float proportion, int imageWidth, int imageHeight)
{
    juce::Image image (juce::Image::ARGB, imageWidth * magnification, imageHeight * magnification, true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (magnification)));
    lookAndFeel.drawRotarySlider (g, x, y, width, height, proportion, defaultStart, defaultEnd, slider);
    return image;
}

// Centre and area are in unmagnified pixels, and diameter assumes the region is a disc, so an area
// of π × 8.8² ≈ 243.3 gives 17.6.
struct Blob
{
    juce::Point<double> centre;
    double area = 0.0;
    double diameter() const { return 2.0 * std::sqrt (area / juce::MathConstants<double>::pi); }
};

/** The pixels that differ between two paintings, weighted by how much they
    differ, in unmagnified units. */
Blob difference (const juce::Image& a, const juce::Image& b)
{
    // Each pixel is weighted by the change in red times alpha, so a fully covered pixel that
    // changes from 0 to 1 counts 1 and partly covered edge pixels count fractionally; the weighted
    // mean of pixel centres (x + 0.5) gives a sub-pixel centroid.
    double sum = 0.0, sx = 0.0, sy = 0.0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto pa = a.getPixelAt (x, y);
            const auto pb = b.getPixelAt (x, y);
            const auto w = std::abs (pa.getFloatRed() * pa.getFloatAlpha() - pb.getFloatRed() * pb.getFloatAlpha());
            sum += w;
            sx += w * (x + 0.5);
            sy += w * (y + 0.5);
        }

    // Coordinates are divided by the magnification and the summed weight by its square, so 16
    // fully changed image pixels make one unmagnified pixel of area; identical images give area 0
    // and a centre at the origin.
    const auto m = static_cast<double> (magnification);
    return { sum > 0 ? juce::Point<double> (sx / sum / m, sy / sum / m) : juce::Point<double>(), sum / (m * m) };
}

/** The thumb alone: the knob painted with and without a visible thumb. */
Blob measureThumb (juce::LookAndFeel_V4& lookAndFeel, int x, int y, int width, int height, float proportion)
{
    // Only the slider's thumb colour differs between the two paintings, so the difference is the
    // thumb alone; a colour set on the slider takes priority over the style's white thumb.
    juce::Slider slider;
    slider.setLookAndFeel (&lookAndFeel);
    const auto withThumb = paintKnob (lookAndFeel, slider, x, y, width, height, proportion, width, height);
    slider.setColour (juce::Slider::thumbColourId, juce::Colours::transparentBlack);
    const auto withoutThumb = paintKnob (lookAndFeel, slider, x, y, width, height, proportion, width, height);
    slider.setLookAndFeel (nullptr);
    return difference (withThumb, withoutThumb);
}

// Different bounds or a single mismatched pixel fails, with no tolerance for antialiasing.
bool imagesEqual (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

std::unique_ptr<juce::LookAndFeel_V4> makeStyle (bool large)
{
    if (large)
        return std::make_unique<LargeKnobLookAndFeel>();

    return std::make_unique<SmallKnobLookAndFeel>();
}

// large picks the style; x, y, width and height are the drawing rectangle; the expected centre and
// diameter are in unmagnified pixels.
struct ThumbCase
{
    bool large;
    int x, y, width, height;
    float proportion;
    double centreX, centreY, diameter;
};

class KnobThumb : public testing::TestWithParam<ThumbCase> {};

TEST_P (KnobThumb, SitsOnTheArcAtTheValuesAngle)
{
    const auto& c = GetParam();
    auto style = makeStyle (c.large);
    const auto thumb = measureThumb (*style, c.x, c.y, c.width, c.height, c.proportion);

    EXPECT_NEAR (thumb.centre.x, c.centreX, 0.03);
    EXPECT_NEAR (thumb.centre.y, c.centreY, 0.03);
    EXPECT_NEAR (thumb.diameter(), c.diameter, 0.03);
}

INSTANTIATE_TEST_SUITE_P (Styles, KnobThumb, testing::Values (
    // The editor's 138 pixel threshold knob: minimum, middle, maximum.
    ThumbCase { true, 0, 0, 138, 138, 0.0f, 39.82, 109.16, 17.6 },
    ThumbCase { true, 0, 0, 138, 138, 0.5f, 69.0, 19.36, 17.6 },
    ThumbCase { true, 0, 0, 138, 138, 1.0f, 98.18, 109.16, 17.6 },
    // The 63 pixel gain and air knobs.
    ThumbCase { false, 0, 0, 63, 63, 0.0f, 21.42, 45.37, 11.2 },
    ThumbCase { false, 0, 0, 63, 63, 0.5f, 31.5, 14.35, 11.2 },
    ThumbCase { false, 0, 0, 63, 63, 1.0f, 41.58, 45.37, 11.2 },
    // The line width reaches its cap of 8 between 55 and 56 pixels: 7.95 at 55.
    ThumbCase { true, 0, 0, 55, 55, 0.5f, 27.5, 27.5 - (35.0 / 2.2 - 7.954545 * 0.5), 7.954545 * 2.2 },
    ThumbCase { true, 0, 0, 56, 56, 0.5f, 28.0, 28.0 - (36.0 / 2.2 - 4.0), 17.6 },
    ThumbCase { false, 0, 0, 55, 55, 0.5f, 27.5, 27.5 - (35.0 / 2.2 - 7.954545 * 0.3), 7.954545 * 1.4 },
    ThumbCase { false, 0, 0, 56, 56, 0.5f, 28.0, 28.0 - (36.0 / 2.2 - 2.4), 11.2 },
    // A drawing rectangle away from the origin moves the thumb with it.
    ThumbCase { true, 10, 6, 138, 138, 0.5f, 79.0, 25.36, 17.6 },
    // Not square: sized by the shorter side, centred in the reduced bounds.
    ThumbCase { false, 0, 0, 100, 63, 0.5f, 50.0, 14.35, 11.2 }));

// Opaque white is 0xffffffff and transparent white 0x00ffffff, so the arcs stay invisible unless a
// slider sets its own colours.
TEST (KnobLookAndFeel, ConstructorsSetAWhiteThumbAndInvisibleArcs)
{
    for (const bool large : { true, false })
    {
        auto style = makeStyle (large);
        EXPECT_EQ (style->findColour (juce::Slider::thumbColourId).getARGB(), 0xffffffffu);
        EXPECT_EQ (style->findColour (juce::Slider::rotarySliderOutlineColourId).getARGB(), 0x00ffffffu);
        EXPECT_EQ (style->findColour (juce::Slider::rotarySliderFillColourId).getARGB(), 0x00ffffffu);
    }
}

// At proportion 0.75 the top of the circle, 49.64 above the centre, lies on the value arc, so
// black there shows that nothing is drawn over the disc; at rounds each point to the nearest
// magnified pixel.
TEST (KnobLookAndFeel, DefaultColoursShowOnlyDiscRingAndDot)
{
    LargeKnobLookAndFeel style;
    juce::Slider slider;
    slider.setLookAndFeel (&style);
    const auto image = paintKnob (style, slider, 0, 0, 138, 138, 0.75f, 138, 138);
    slider.setLookAndFeel (nullptr);

    const auto at = [&image] (float x, float y)
    {
        return image.getPixelAt (juce::roundToInt (x * magnification), juce::roundToInt (y * magnification));
    };

    EXPECT_EQ (at (69.0f, 69.0f), juce::Colours::black);                      // disc
    EXPECT_EQ (at (69.0f, 69.0f - 49.64f), juce::Colours::black);             // the value arc, invisible
    EXPECT_EQ (at (1.0f, 69.0f), juce::Colours::white);                       // ring
    EXPECT_EQ (at (0.1f, 0.1f).getAlpha(), 0);                                // outside the disc
}

// The painting must match, pixel for pixel, a black disc inset by one pixel with a one-pixel white
// outline, so any arc or thumb drawn at these sizes breaks equality; the size is streamed into the
// failure message.
TEST (KnobLookAndFeel, KnobsOfTwentyPixelsOrLessShowOnlyDiscAndRing)
{
    for (const int size : { 20, 12 })
    {
        SmallKnobLookAndFeel style;
        juce::Slider slider;
        slider.setLookAndFeel (&style);
        // Even visible arcs have no size left to draw.
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::red);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::green);
        const auto knob = paintKnob (style, slider, 0, 0, size, size, 0.5f, size, size);
        slider.setLookAndFeel (nullptr);

        juce::Image expected (juce::Image::ARGB, size * magnification, size * magnification, true,
                              juce::SoftwareImageType());
        {
            juce::Graphics g (expected);
            g.addTransform (juce::AffineTransform::scale (static_cast<float> (magnification)));
            const juce::Rectangle<float> disc (1.0f, 1.0f, static_cast<float> (size - 2), static_cast<float> (size - 2));
            g.setColour (juce::Colours::black);
            g.fillEllipse (disc);
            g.setColour (juce::Colours::white);
            g.drawEllipse (disc, 1.0f);
        }

        EXPECT_TRUE (imagesEqual (knob, expected)) << size;
    }
}

/** A knob with opaque arc colours set on the slider itself, which must win over
    the style's transparent ones. */
struct ColouredArcs : testing::TestWithParam<bool>
{
    // Sets the arc colours again on each call and paints at proportion 0.5, so two paintings in
    // one test differ only in the enabled state.
    juce::Image paint (bool enabled)
    {
        slider.setLookAndFeel (style.get());
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::blue);
        slider.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
        slider.setEnabled (enabled);
        auto image = paintKnob (*style, slider, 0, 0, size, size, 0.5f, size, size);
        slider.setLookAndFeel (nullptr);
        return image;
    }

    /** A point on the arc, at a proportion of the sweep. */
    juce::Colour arcAt (const juce::Image& image, float proportion) const
    {
        // arcRadius equals the thumb-centre distance in the KnobThumb cases, for example 17.15 =
        // 31.5 − 14.35 for the small knob, so the sample falls on the arc itself.
        const auto angle = defaultStart + proportion * (defaultEnd - defaultStart);
        const auto p = juce::Point<float> (size * 0.5f, size * 0.5f).getPointOnCircumference (arcRadius, angle);
        return image.getPixelAt (juce::roundToInt (p.x * magnification), juce::roundToInt (p.y * magnification));
    }

    // GetParam is read in the member initialisers: true gives the large style at 138 pixels and
    // false the small one at 63.
    std::unique_ptr<juce::LookAndFeel_V4> style = makeStyle (GetParam());
    int size = GetParam() ? 138 : 63;
    float arcRadius = GetParam() ? 49.64f : 17.15f;
    juce::Slider slider;
};

TEST_P (ColouredArcs, ValueArcFromStartToValueOnlyWhenEnabled)
{
    // With the value at 0.5, proportion 0.25 lies inside the value arc and 0.75 beyond it; when
    // disabled the value arc is not drawn, while a sample at 0.5 shows that the thumb still is.
    const auto enabled = paint (true);
    EXPECT_EQ (arcAt (enabled, 0.25f), juce::Colours::red);   // value arc over the background arc
    EXPECT_EQ (arcAt (enabled, 0.75f), juce::Colours::blue);  // background arc beyond the value

    const auto disabled = paint (false);
    EXPECT_EQ (arcAt (disabled, 0.25f), juce::Colours::blue);
    EXPECT_EQ (arcAt (disabled, 0.75f), juce::Colours::blue);
    EXPECT_EQ (arcAt (disabled, 0.5f), juce::Colours::white);   // the thumb is still drawn
}

std::string styleName (const testing::TestParamInfo<bool>& style)
{
    return style.param ? "Large" : "Small";
}

INSTANTIATE_TEST_SUITE_P (Styles, ColouredArcs, testing::Values (true, false), styleName);

// Painting air, with an orange fill, another size and another proportion, between gain's two
// paintings must leave them identical, and air's image must match one made with an unshared style.
TEST (KnobLookAndFeel, OneSmallStyleDrawsTwoKnobsIndependently)
{
    SmallKnobLookAndFeel shared;
    juce::Slider gain, air;
    gain.setLookAndFeel (&shared);
    air.setLookAndFeel (&shared);
    air.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::orange);

    // Interleaved on the shared instance...
    const auto gainFirst = paintKnob (shared, gain, 0, 0, 63, 63, 0.9f, 63, 63);
    const auto airImage = paintKnob (shared, air, 0, 0, 80, 80, 0.2f, 80, 80);
    const auto gainAgain = paintKnob (shared, gain, 0, 0, 63, 63, 0.9f, 63, 63);

    // ...each as if it had a style of its own.
    SmallKnobLookAndFeel own;
    juce::Slider reference;
    reference.setLookAndFeel (&own);
    reference.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::orange);
    const auto airAlone = paintKnob (own, reference, 0, 0, 80, 80, 0.2f, 80, 80);

    EXPECT_TRUE (imagesEqual (gainFirst, gainAgain));
    EXPECT_TRUE (imagesEqual (airImage, airAlone));

    // These lines run even after a failed check, because EXPECT_TRUE does not return, so every
    // slider is detached before the styles go out of scope.
    gain.setLookAndFeel (nullptr);
    air.setLookAndFeel (nullptr);
    reference.setLookAndFeel (nullptr);
}
} // namespace
