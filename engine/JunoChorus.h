#pragma once

// Stereo chorus with the modes off, I, II and I+II: the dry signal mixed with taps from
// short delay lines whose left and right delays sweep in opposite directions.
class JunoChorus
{
public:
    // Clears the delay rings and filters and restarts the LFOs; the mode is kept.
    void prepare (double newSampleRate);
    // Processes the two channels in place; mode 0 leaves them untouched.
    void process (float* left, float* right, int numSamples);

    static constexpr int kRingSize = 4096;
    static constexpr float kMaxDelaySamples = 4094.0f;

    float bufferL[kRingSize] {};
    float bufferR[kRingSize] {};
    int writeIndex = 0;
    float lfoPhase1 = 0.0f;
    float lfoPhase2 = 0.25f;
    float inLpL = 0.0f, inLpR = 0.0f;
    float outLpL = 0.0f, outLpR = 0.0f;
    float lpCoeff = 0.32f;
    double sampleRate = 44100.0;
    int mode = 0;
};
