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
    if (numSamples < 2 * maxLag + 4)
        return 0.0;

    const std::size_t window = numSamples - maxLag - 2;

    // normalised[lag]: the difference sum over the window of (x[j] - x[j + lag])^2, divided by
    // its running mean over the lags below, in double for long windows.
    std::vector<double> normalised (maxLag + 3, 1.0);
    double runningSum = 0.0;
    double energy = 0.0;
    for (std::size_t j = 0; j < window; ++j)
        energy += (double) samples[j] * samples[j];
    if (energy <= 1e-12)
        return 0.0;

    for (std::size_t lag = 1; lag <= maxLag + 2; ++lag)
    {
        double sum = 0.0;
        for (std::size_t j = 0; j < window; ++j)
        {
            const double delta = (double) samples[j] - (double) samples[j + lag];
            sum += delta * delta;
        }
        runningSum += sum;
        normalised[lag] = runningSum > 0.0 ? sum * (double) lag / runningSum : 1.0;
    }

    double deepest = 1e300;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
        deepest = std::min (deepest, normalised[lag]);

    // Noise stays near 1; a periodic signal dips well below, even when a strong sub-octave
    // keeps the period searched for from repeating exactly.
    if (deepest > 0.8)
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

    // The normalisation tilts the curve, and partials that do not repeat at this period leave
    // a bias that depends on where the window ends; a Hann-weighted raw difference avoids
    // both. Walk to its nearest minimum, then fit a parabola through it and its neighbours.
    std::vector<double> weights (window);
    for (std::size_t j = 0; j < window; ++j)
        weights[j] = 0.5 - 0.5 * std::cos (6.283185307179586 * (double) j / (double) (window - 1));

    auto weightedDifference = [&] (std::size_t lag)
    {
        double sum = 0.0;
        for (std::size_t j = 0; j < window; ++j)
        {
            const double delta = (double) samples[j] - (double) samples[j + lag];
            sum += weights[j] * delta * delta;
        }
        return sum;
    };

    double centre = weightedDifference (best);
    double left = weightedDifference (best - 1);
    double right = weightedDifference (best + 1);
    for (int steps = 0; steps < 64; ++steps)
    {
        if (left < centre && best > 1)
        {
            --best;
            right = centre;
            centre = left;
            left = weightedDifference (best - 1);
        }
        else if (right < centre && best < maxLag + 1)
        {
            ++best;
            left = centre;
            centre = right;
            right = weightedDifference (best + 1);
        }
        else
        {
            break;
        }
    }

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
