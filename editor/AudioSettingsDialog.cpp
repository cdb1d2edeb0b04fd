#include "AudioSettingsDialog.h"
