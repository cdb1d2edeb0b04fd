#include "LookAndFeel.h"
