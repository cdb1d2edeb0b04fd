#pragma once

// Stereo chorus with the modes off, I, II and I+II.
class JunoChorus
{
public:
    void prepare (double newSampleRate);
    void process (float* left, float* right, int numSamples);

    float bufferL[4096] {};
    float bufferR[4096] {};
    int writeIndex = 0;
    float lfoPhase1 = 0.0f;
    float lfoPhase2 = 0.25f;
    float inLpL = 0.0f, inLpR = 0.0f;
    float outLpL = 0.0f, outLpR = 0.0f;
    float lpCoeff = 0.32f;
    double sampleRate = 44100.0;
    int mode = 0;
};
