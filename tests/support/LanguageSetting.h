#pragma once

// The language value in the settings, as the settings screen writes it; -1 removes it.
void SetLanguageSetting(int language);
