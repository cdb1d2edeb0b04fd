#include "WaveformDisplay.h"
