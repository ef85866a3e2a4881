// Draws the editor's background at twice the window size and writes it as an
// 8-bit RGB PNG. Everything is laid out in window units (500 by 700); the knob
// places must match the editor's layout.
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <iostream>

namespace
{
// Layout is in these window units; main scales all drawing by scale, so the PNG comes out at 1000
// by 1400 pixels.
constexpr int windowWidth = 500;
constexpr int windowHeight = 700;
constexpr int scale = 2;

const juce::Colour panelTop { 0xff20252b };
const juce::Colour panelBottom { 0xff121518 };
const juce::Colour plateColour { 0xff0e1013 };
const juce::Colour ink { 0xffe9e4da };
const juce::Colour softInk { 0xffb9b4ab };
const juce::Colour dimInk { 0xff6d737b };
const juce::Colour accent { 0xffd2a35a };

// bounds are the same rectangles the editor's resized gives its sliders; minText and maxText are
// printed at the two ends of the knob's scale.
struct KnobPlace
{
    juce::Rectangle<float> bounds;
    const char* caption;
    const char* minText;
    const char* maxText;
};

// The end texts follow the parameter ranges (-36 to 0 for threshold and gain, 0 to 100 for air),
// and every knob's bottom edge is at y = 546.
const KnobPlace knobs[] = {
    { { 181.0f, 408.0f, 138.0f, 138.0f }, "THRESHOLD", "-36", "0" },
    { { 70.0f, 483.0f, 63.0f, 63.0f }, "GAIN", "-36", "0" },
    { { 367.0f, 483.0f, 63.0f, 63.0f }, "AIR", "0", "100" },
};

// A knob's sweep, clockwise from 12 o'clock: JUCE's default rotary angles.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
// The sweep spans 1.6 pi, or 288 degrees; the 72-degree gap from 144 to 216 degrees is centred on
// 6 o'clock.
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

juce::Font font (const juce::String& style, float height, float tracking = 0.0f)
{
    return juce::Font (juce::FontOptions().withName ("DejaVu Sans").withStyle (style)
                                          .withHeight (height).withKerningFactor (tracking));
}

/** Centres the text's ink (not its advance, which tracking makes lopsided) on x. */
void drawCentredText (juce::Graphics& g, const juce::String& text, const juce::Font& f,
                      float centreX, float baselineY, juce::Colour colour)
{
    // Lays the text out with its baseline at the origin and measures the glyphs' box. It then
    // shifts every glyph so the box's centre lands on centreX and the baseline on baselineY; a box
    // centred at 40 with centreX 250 moves by 210.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (f, text, 0.0f, 0.0f);
    const auto inkBounds = glyphs.getBoundingBox (0, -1, true);
    glyphs.moveRangeOfGlyphs (0, -1, centreX - inkBounds.getCentreX(), baselineY);
    g.setColour (colour);
    glyphs.draw (g);
}

// Angles run clockwise from 12 o'clock: from the threshold knob's centre (250, 477), radius 10 at
// angle 0 gives (250, 467).
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

void drawPanel (juce::Graphics& g)
{
    // A vertical base gradient first, then a radial glow centred at (250, 110) with a radius of
    // 310 units.
    const auto area = juce::Rectangle<float> (0.0f, 0.0f, windowWidth, windowHeight);
    g.setGradientFill ({ panelTop, 0.0f, 0.0f, panelBottom, 0.0f, static_cast<float> (windowHeight), false });
    g.fillRect (area);

    // A faint glow behind the name, and darker corners.
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.045f), 250.0f, 110.0f,
                         juce::Colours::white.withAlpha (0.0f), 250.0f, 420.0f, true });
    g.fillRect (area);
    // Clear at (250, 350) and reaching 0.35 black about 497 units out, so the top corners, 430
    // units away, get about 0.30.
    g.setGradientFill ({ juce::Colours::black.withAlpha (0.0f), 250.0f, 350.0f,
                         juce::Colours::black.withAlpha (0.35f), 0.0f, -80.0f, true });
    g.fillRect (area);

    // A hairline bevel round the edge.
    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // Reduced by half a unit, the 1-unit stroke lies wholly inside the panel.
    g.drawRect (area.reduced (0.5f), 1.0f);
}

void drawHeader (juce::Graphics& g)
{
    drawCentredText (g, "Fennrow", font ("ExtraLight", 64.0f, 0.045f), 250.0f, 112.0f, ink);

    g.setColour (accent);
    g.fillRoundedRectangle ({ 232.0f, 134.0f, 36.0f, 2.0f }, 1.0f);

    drawCentredText (g, juce::String::fromUTF8 ("COMPRESSOR  \xc2\xb7  AIR  \xc2\xb7  LIMITER"),
                     font ("Book", 10.0f, 0.22f), 250.0f, 164.0f, softInk.withAlpha (0.8f));
}

/** Calm contour lines across the middle of the panel, fading at both ends. */
void drawContours (juce::Graphics& g)
{
    // Nine lines with base heights from 222 to 318, each swelling further than the one above, from
    // 10 to 30 units.
    for (int line = 0; line < 9; ++line)
    {
        juce::Path path;
        const auto baseY = 222.0f + 12.0f * static_cast<float> (line);
        const auto swell = 10.0f + 2.5f * static_cast<float> (line);

        for (int step = 0; step <= 100; ++step)
        {
            const auto x = 40.0f + 4.2f * static_cast<float> (step);
            const auto t = static_cast<float> (step) / 100.0f;
            // sin(pi t) is zero at both ends, so each line starts and ends on baseY. The cosine
            // factor stays between 0.5 and 1 and shifts phase by 0.08 per line, so every line
            // stays within 212 to 318, above the plate at 354.
            const auto y = baseY - swell * std::sin (juce::MathConstants<float>::pi * t)
                                 * (0.75f + 0.25f * std::cos (juce::MathConstants<float>::twoPi * (t + 0.08f * static_cast<float> (line))));
            if (step == 0)
                path.startNewSubPath (x, y);
            else
                path.lineTo (x, y);
        }

        const auto alpha = 0.05f + 0.012f * static_cast<float> (line);
        juce::ColourGradient fade (dimInk.withAlpha (0.0f), 40.0f, 0.0f, dimInk.withAlpha (0.0f), 460.0f, 0.0f, false);
        fade.addColour (0.5, dimInk.withAlpha (alpha * 3.0f));
        g.setGradientFill (fade);
        g.strokePath (path, juce::PathStrokeType (0.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

void drawPlate (juce::Graphics& g)
{
    // Spans x 28 to 472 and y 354 to 608, enclosing the knobs, their scale numbers and the caption
    // line at 578.
    const auto plate = juce::Rectangle<float> (28.0f, 354.0f, 444.0f, 254.0f);

    // Sunk into the panel: shadow along the top edge, light along the bottom.
    g.setColour (plateColour);
    g.fillRoundedRectangle (plate, 16.0f);

    g.setGradientFill ({ juce::Colours::black.withAlpha (0.45f), 0.0f, plate.getY(),
                         juce::Colours::black.withAlpha (0.0f), 0.0f, plate.getY() + 18.0f, false });
    g.fillRoundedRectangle (plate, 16.0f);

    g.setGradientFill ({ juce::Colours::black.withAlpha (0.5f), 0.0f, plate.getY(),
                         juce::Colours::white.withAlpha (0.09f), 0.0f, plate.getBottom(), false });
    g.drawRoundedRectangle (plate.reduced (0.5f), 16.0f, 1.0f);
}

void drawKnobSurround (juce::Graphics& g, const KnobPlace& knob)
{
    const auto centre = knob.bounds.getCentre();
    // Matches the knob's disc, which is drawn one unit in from each edge. That gives 68 for the
    // 138-unit threshold knob, the only large one, and 30.5 for the 63-unit knobs.
    const auto discRadius = knob.bounds.getWidth() * 0.5f - 1.0f;
    const bool large = knob.bounds.getWidth() > 100.0f;

    // A soft shadow just outside the disc; inside, the knob covers everything.
    for (int i = 0; i < 10; ++i)
    {
        // Ten rings from half a unit to 8.6 units past the disc, with alpha falling from 0.10 to
        // 0.01, all dropped 1.5 units.
        const auto r = discRadius + 0.5f + static_cast<float> (i) * 0.9f;
        g.setColour (juce::Colours::black.withAlpha (0.10f * (1.0f - static_cast<float> (i) / 10.0f)));
        g.drawEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (centre).translated (0.0f, 1.5f), 1.2f);
    }

    // The scale: ticks along the sweep, the ends longer and in the accent colour.
    const int ticks = large ? 25 : 13;
    const auto inner = discRadius + (large ? 8.0f : 6.0f);

    for (int i = 0; i < ticks; ++i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (ticks - 1);
        const auto angle = startAngle + t * (endAngle - startAngle);
        const bool end = i == 0 || i == ticks - 1;
        // Large knobs get 25 ticks, with majors at 6, 12 and 18 marking quarters; small knobs get
        // 13 ticks, with majors at 3, 6 and 9. The middle tick lands at 2 pi, straight up.
        const bool major = end || i % (large ? 6 : 3) == 0;
        const auto length = end ? (large ? 9.0f : 7.0f) : (major ? (large ? 6.0f : 5.0f) : 3.0f);

        g.setColour (end ? accent : (major ? softInk.withAlpha (0.55f) : dimInk.withAlpha (0.7f)));
        g.drawLine ({ onCircle (centre, inner, angle), onCircle (centre, inner + length, angle) },
                    end ? 1.6f : (major ? 1.3f : 1.0f));
    }

    // The range's ends, under the first and last tick.
    const auto numbers = font ("Book", large ? 9.5f : 8.5f, 0.04f);
    // On the large knob the numbers sit 93 units out (68 + 8 + 17); the 3.5 drop roughly centres
    // the digits vertically on that point.
    const auto numberRadius = inner + (large ? 17.0f : 14.0f);
    const auto minAt = onCircle (centre, numberRadius, startAngle);
    const auto maxAt = onCircle (centre, numberRadius, endAngle);
    drawCentredText (g, knob.minText, numbers, minAt.x, minAt.y + 3.5f, dimInk.brighter (0.3f));
    drawCentredText (g, knob.maxText, numbers, maxAt.x, maxAt.y + 3.5f, dimInk.brighter (0.3f));

    // Captions share one line under all three knobs, which end level.
    drawCentredText (g, knob.caption, font ("Bold", 11.0f, 0.24f), centre.x, 578.0f, ink.withAlpha (0.88f));
}

void drawFooter (juce::Graphics& g)
{
    drawCentredText (g, "TARNWELL", font ("Book", 9.0f, 0.45f), 250.0f, 668.0f, dimInk);
}

/** A trace of grain so that the gradients do not band. */
void addGrain (juce::Image& image)
{
    // A fixed seed gives the same grain on every run, so the PNG changes only when the drawing
    // does.
    juce::Random random (0x46656e6e);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            // A step of -1, 0 or +1 in 255, the same on all three channels, so the grain varies
            // brightness without adding tint; jlimit keeps each channel within 0 to 1.
            const auto delta = static_cast<float> (random.nextInt (3) - 1) / 255.0f;
            const auto adjust = [delta] (float v) { return juce::jlimit (0.0f, 1.0f, v + delta); };
            pixels.setPixelColour (x, y, juce::Colour::fromFloatRGBA (adjust (c.getFloatRed()), adjust (c.getFloatGreen()),
                                                                      adjust (c.getFloatBlue()), 1.0f));
        }
}
} // namespace

int main (int argc, char** argv)
{
    // Exits with 2 on wrong usage, 1 when writing fails and 0 on success.
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " <output.png>\n";
        return 2;
    }

    juce::Image image (juce::Image::RGB, windowWidth * scale, windowHeight * scale, true,
                       juce::SoftwareImageType());

    {
        // The context lives in this block, so it ends before addGrain edits the pixels directly.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
        // Layers go back to front: panel, header, contours and plate, then the knob surrounds on
        // the plate, then the footer.
        drawPanel (g);
        drawHeader (g);
        drawContours (g);
        drawPlate (g);

        for (const auto& knob : knobs)
            drawKnobSurround (g, knob);

        drawFooter (g);
    }

    addGrain (image);

    juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    // A FileOutputStream opened on an existing file writes from its end, so the old file is
    // deleted first.
    output.deleteFile();
    juce::FileOutputStream stream (output);

    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
    {
        std::cerr << "could not write " << output.getFullPathName() << "\n";
        return 1;
    }

    return 0;
}
