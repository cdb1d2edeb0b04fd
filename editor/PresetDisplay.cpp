#include "PresetDisplay.h"
