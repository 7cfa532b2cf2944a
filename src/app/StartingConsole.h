#pragma once

// On Windows the program is a window program, which has no console of its own: its help,
// its version and what --verbose writes go to the console it was started from, or wherever
// its output was sent. Nothing to do elsewhere.
void UseStartingConsole();
