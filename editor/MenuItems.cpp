#include "MenuItems.h"
