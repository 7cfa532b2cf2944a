#pragma once

#include <QString>

inline constexpr int kLanguageCount = 10;
inline constexpr int kEnglish = 1;

// The language table: one row per text, one UTF-8 column per language in the order
// Dutch, English, German, French, Spanish, Portuguese, Italian, Finnish, Hungarian, Turkish.
extern const char* const kLanguageTable[][kLanguageCount];
extern const int kLanguageRowCount;

// A language index outside 0..9 reads as English; a row outside the table gives "".
QString LanguageText(int row, int languageIndex);

// The row in the language of the configuration store (creates the store on first use).
QString GetLangText(int row);
