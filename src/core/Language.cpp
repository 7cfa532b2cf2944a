/*
 * Turns a row and a language index into a QString by decoding one UTF-8 cell of kLanguageTable;
 * GetLangText supplies the index from the configuration store.
 */
#include "core/Language.h"

#include "core/LoadSave.h"

QString LanguageText(int row, int languageIndex)
{
    // Tested before the language, so a bad row gives an empty text in every language.
    if (row < 0 || row >= kLanguageRowCount)
        return {};
    // An index of 10 or -1, for instance, becomes 1 and reads the English column.
    if (languageIndex < 0 || languageIndex >= kLanguageCount)
        languageIndex = kEnglish;
    return QString::fromUtf8(kLanguageTable[row][languageIndex]);
}

QString GetLangText(int row)
{
    return LanguageText(row, GetLoadSave()->LanguageIndex);
}
