#pragma once

// Estimates the fundamental frequency of a rendered signal, for tests.
//
// Method: the cumulative-mean-normalised difference function (as in the YIN estimator) over
// every lag from sampleRate / maxHz to sampleRate / minHz, the smallest lag whose dip is as deep
// as the deepest one (so multiples of the period are not mistaken for it), refined by a
// parabola through the dip. Plain C++, no framework needed.
//
// Choosing the range: the result is the rate at which the waveform repeats. The synthesiser's
// sine sub-oscillator one octave down makes its output repeat at half the note frequency, so to
// read the played note pass a minHz above half of it (for example 0.75 x the note frequency);
// with a minHz below that the sub-octave is reported.
//
// Length: the signal needs at least two of the longest periods searched (sampleRate / minHz)
// plus a little; for notes down to MIDI 12 (16.35 Hz) at 44.1 kHz, half a second is plenty.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace zivotest
{

// Returns the fundamental in Hz, or 0 when the signal is too short, silent or not periodic
// within [minHz, maxHz].
inline double estimateFundamentalHz (const float* samples, std::size_t numSamples, double sampleRate,
                                     double minHz = 10.0, double maxHz = 2000.0)
{
    if (samples == nullptr || sampleRate <= 0.0 || minHz <= 0.0 || maxHz <= minHz)
        return 0.0;

    const auto minLag = std::max<std::size_t> (2, (std::size_t) std::floor (sampleRate / maxHz));
    const auto maxLag = (std::size_t) std::ceil (sampleRate / minHz);
    if (numSamples < 2 * maxLag + 2)
        return 0.0;

    const std::size_t window = numSamples - maxLag - 1;

    // difference[lag] = sum over the window of (x[j] - x[j + lag])^2, in double for long windows.
    std::vector<double> normalised (maxLag + 2, 1.0);
    double runningSum = 0.0;
    double energy = 0.0;
    for (std::size_t j = 0; j < window; ++j)
        energy += (double) samples[j] * samples[j];
    if (energy <= 1e-12)
        return 0.0;

    for (std::size_t lag = 1; lag <= maxLag + 1; ++lag)
    {
        double difference = 0.0;
        for (std::size_t j = 0; j < window; ++j)
        {
            const double delta = (double) samples[j] - (double) samples[j + lag];
            difference += delta * delta;
        }
        runningSum += difference;
        normalised[lag] = runningSum > 0.0 ? difference * (double) lag / runningSum : 1.0;
    }

    double deepest = 1e300;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
        deepest = std::min (deepest, normalised[lag]);

    // A clearly periodic signal dips far below 1; noise and silence do not.
    if (deepest > 0.5)
        return 0.0;

    const double accept = deepest + 0.05;
    std::size_t best = 0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
    {
        const bool isDip = normalised[lag] <= normalised[lag - 1] && normalised[lag] <= normalised[lag + 1];
        if (isDip && normalised[lag] <= accept)
        {
            best = lag;
            break;
        }
    }
    if (best == 0)
        return 0.0;

    // Parabola through the dip and its neighbours for a sub-sample period.
    const double left = normalised[best - 1];
    const double centre = normalised[best];
    const double right = normalised[best + 1];
    const double curvature = left - 2.0 * centre + right;
    double period = (double) best;
    if (curvature > 0.0)
        period += 0.5 * (left - right) / curvature;

    return sampleRate / period;
}

inline double estimateFundamentalHz (const std::vector<float>& samples, double sampleRate,
                                     double minHz = 10.0, double maxHz = 2000.0)
{
    return estimateFundamentalHz (samples.data(), samples.size(), sampleRate, minHz, maxHz);
}

} // namespace zivotest
