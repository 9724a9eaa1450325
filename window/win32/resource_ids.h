#pragma once

// Resource ids shared by the program's resource script and the window code.
// Plain macros: windres reads this file too.
#define DECAY_ICON_ID 1
