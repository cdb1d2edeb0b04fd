#pragma once

// One block's snapshot of the parameters, handed to the voice by processBlock.
// processBlock fills every field, so these defaults never reach a voice.
struct TARNState
{
    bool percussive = false;
    bool fastDecay = true;
    bool mellow = false;
    bool arpOn = false;
    float zivoBoost = 1.0f;
    float harmonics = 0.0f;
    float warmth = 0.0f;
    float movement = 0.0f;
    float velocitySensitivity = 0.7f;
    float ampAttack = 0.012f;
    float ampDecay = 0.001f;
    float ampSustain = 1.0f;
    float ampRelease = 0.05f;
    float filterResonance = 0.0f;
    float filterEnvAmount = 0.0f;
    float filterDecay = 0.25f;
};
