/*
 * Keeps the latest command for each receiver code in an array indexed by that code, 0 to 255;
 * anything out of range is dropped when stored and reads back as kNone.
 */
#include "core/SentCommands.h"

#include "core/Language.h"
#include "core/LanguageRows.h"

// Zeros would read as "off", so each slot starts at kNone.
std::array<int, 256> SentCommands::filled()
{
    std::array<int, 256> a{};
    a.fill(kNone);
    return a;
}

void SentCommands::Sent(int code, int command)
{
    if (code < 0 || code > 255 || command < 0 || command > 17)
        return;
    m_last[static_cast<std::size_t>(code)] = command;
}

int SentCommands::Last(int code) const
{
    if (code < 0 || code > 255)
        return kNone;
    return m_last[static_cast<std::size_t>(code)];
}

QString SentCommands::MarkText(int command)
{
    if (command == 0)
        return GetLangText(Text::Off);
    if (command == 17)
        return GetLangText(Text::On);
    if (command >= 1 && command <= 16)
        return QStringLiteral("%1 %2").arg(GetLangText(Text::DimValue)).arg(command);
    return {};
}
