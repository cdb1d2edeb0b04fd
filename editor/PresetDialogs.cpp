#include "PresetDialogs.h"
