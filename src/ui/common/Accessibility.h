#pragma once

// Makes the program's own controls visible to assistive technology with a role and a name:
// gradient buttons are push buttons named by their caption; picture boxes and click labels
// that answer clicks are buttons (a tile's picture named by the tile's caption, a page
// indicator by its page); the status mark is status text and the transfer strip a progress
// bar. Each clickable one offers the press action. Safe to call more than once.
void InstallAccessibility();
