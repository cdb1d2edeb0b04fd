#include "JunoChorus.h"

void JunoChorus::prepare (double newSampleRate) { sampleRate = newSampleRate; }

void JunoChorus::process (float*, float*, int) {}
