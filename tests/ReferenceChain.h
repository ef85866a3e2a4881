/*
 * Per-channel state is built at construction. In each block, a detector path (high-pass, then two
 * peak filters) drives a soft-knee gain computer with instant attack and a 0.33 s release. The
 * original sample is compressed, given make-up gain and passed through the air shelf into a delay
 * line. A limiter envelope taken from the undelayed shelf output scales the delayed sample before
 * the final trim. Envelopes, filter history, delay contents and lastAir carry over between blocks,
 * so blocks must arrive in order and with no more channels than were given at construction.
 */
#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

/** The signal chain written out plainly, sample by sample, with no shortcuts:
    the processor's output must match it bit for bit at every rate from 22050 Hz up. */
class ReferenceChain
{
public:
    /* The delay is half a millisecond, rounded: 48000 Hz gives 24 samples. */
    ReferenceChain (double rate, int channels)
        : sampleRate (static_cast<float> (rate)),
          delaySamples (juce::roundToInt (rate * 0.0005)),
          states (static_cast<size_t> (channels))
    {
        using Coefficients = juce::dsp::IIR::Coefficients<float>;
        const auto fs = static_cast<double> (sampleRate);
        auto highPass = Coefficients::makeHighPass (fs, 80.0f);
        auto peak2k = Coefficients::makePeakFilter (fs, 2000.0f, 1.5f, juce::Decibels::decibelsToGain (6.0f));
        auto peak7k = Coefficients::makePeakFilter (fs, 7000.0f, 3.0f, juce::Decibels::decibelsToGain (-4.0f));

        for (auto& s : states)
        {
            /* One slot more than the delay. Each sample is written, the index advances, and the
               slot read back is the oldest one, written exactly delaySamples samples earlier. With
               a delay of 0 the single slot is read straight back. */
            s.delay.assign (static_cast<size_t> (delaySamples) + 1, 0.0f);
            s.highPass.coefficients = highPass;
            s.peak2k.coefficients = peak2k;
            s.peak7k.coefficients = peak7k;
            s.highPass.reset();
            s.peak2k.reset();
            s.peak7k.reset();
        }
    }

    void setAir (float air)
    {
        /* The shelf boost in dB is twice air/100: air 100 gives +2 dB and air 50 gives +1 dB. */
        const auto f = air / 100.0f;
        auto shelf = juce::dsp::IIR::Coefficients<float>::makeHighShelf (static_cast<double> (sampleRate), 8000.0f, 0.707f,
                                                                         juce::Decibels::decibelsToGain (f + f));
        for (auto& s : states)
            s.air.coefficients = shelf;
    }

    void prepare (float air)
    {
        /* Unlike the rebuild inside processBlock, prepare also clears the shelf's history. */
        setAir (air);
        for (auto& s : states)
            s.air.reset();
    }

    void processBlock (juce::AudioBuffer<float>& buffer, float threshold, float gain, float air)
    {
        juce::ScopedNoDenormals noDenormals;
        /* The shelf is rebuilt only when this scaled value moves more than 0.01, which is an Air
           change of about 0.79. Because lastAir starts at 0, Air 0 never rebuilds, while Air 60
           rebuilds on the first block. */
        const auto test = (air / 100.0f) * std::pow (10.0f, 0.1f);
        /* These are one-pole release factors, exp(-1/(rate*time)), for 0.33 s and 1 ms. */
        const auto compRelease = std::exp (-1.0f / (sampleRate * 0.33f));
        const auto limiterRelease = std::exp (-1.0f / (sampleRate * 0.001f));

        if (std::abs (test - lastAir) > 0.01f)
        {
            setAir (air);
            lastAir = test;
        }

        /* Make-up gain undoes the threshold: -30 dB gives +30 dB, about 31.6 times. */
        const auto makeUp = juce::Decibels::decibelsToGain (-threshold);
        const auto trim = juce::Decibels::decibelsToGain (gain);

        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        {
            auto& s = states[static_cast<size_t> (ch)];
            auto* data = buffer.getWritePointer (ch);

            for (int n = 0; n < buffer.getNumSamples(); ++n)
            {
                const auto x = data[n];
                const auto d = s.peak7k.processSample (s.peak2k.processSample (s.highPass.processSample (x)));
                /* The small offset keeps the logarithm finite on exact silence. */
                const auto level = juce::Decibels::gainToDecibels (std::abs (d) + 1.0e-10f);
                const auto g = gainComputer (level, threshold);
                /* Attack is instant, because a lower gain is taken at once; a higher gain is
                   approached with the release factor. */
                s.compEnv = s.compEnv > g ? g : g + (s.compEnv - g) * compRelease;

                const auto ya = s.air.processSample ((x * s.compEnv) * makeUp);

                s.delay[s.write] = ya;
                s.write = (s.write + 1) % s.delay.size();
                const auto z = s.delay[s.write];

                const auto ly = juce::Decibels::gainToDecibels (std::abs (ya) + 1.0e-10f);
                /* The ceiling is -0.1 dB: a level of +2 dB gives a gain of -2.1 dB. */
                const auto gl = ly > -0.1f ? juce::Decibels::decibelsToGain (-(ly + 0.1f)) : 1.0f;
                s.limEnv = s.limEnv > gl ? gl : gl + (s.limEnv - gl) * limiterRelease;

                /* The limiter gain comes from the undelayed sample but is applied to the delayed
                   one, so it reacts delaySamples samples ahead of the audio it scales. */
                data[n] = (z * s.limEnv) * trim;
            }
        }
    }

    /* Returns unity at or below the threshold. More than 3 dB over, it cuts the whole excess,
       which holds the level at the threshold. In between, the cut is (1 - 1/(19t² + 1)) times the
       excess, with t = excess/3; a 1.5 dB excess gives t = 0.5 and a cut of about 1.24 dB. */
    static float gainComputer (float level, float threshold)
    {
        if (level <= threshold)
            return 1.0f;

        const auto o = level - threshold;

        if (o > 3.0f)
            return juce::Decibels::decibelsToGain (-o);

        const auto t = o / 3.0f;
        return juce::Decibels::decibelsToGain (-((1.0f - 1.0f / ((t * 19.0f) * t + 1.0f)) * o));
    }

private:
    struct State
    {
        /* Both envelopes start at unity gain, meaning no reduction. */
        float compEnv = 1.0f, limEnv = 1.0f;
        std::vector<float> delay;
        size_t write = 0;
        juce::dsp::IIR::Filter<float> highPass, peak2k, peak7k, air;
    };

    float sampleRate;
    int delaySamples;
    /* Holds the scaled value from processBlock, not the raw Air setting. */
    float lastAir = 0.0f;
    std::vector<State> states;
};
