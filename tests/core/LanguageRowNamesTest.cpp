// The code names the language rows it reads (core/LanguageRows.h): a bare number there reads
// another text as soon as a row is inserted or a number is mistyped, and nobody sees which.
#include "core/Language.h"
#include "core/LanguageRows.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

// One finding of the scan. The line is one-based and the file is the path exactly as the caller
// passed it, so the failure message leads straight to the spot.
struct BareRow {
    QString file;
    int line;
    QString text;
};

int lineOf(const QString& source, qsizetype offset)
{
    return static_cast<int>(source.left(offset).count(u'\n')) + 1;
}

// The first argument of the call whose opening parenthesis is at `open`.
QString firstArgument(const QString& source, qsizetype open)
{
    // The scan starts on the opening parenthesis itself, so the call's own arguments sit at depth
    // 1. A comma deeper down belongs to a nested call: for "f(g(1, 2), 3)" the result is "g(1,
    // 2)".
    int depth = 0;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth == 0)
                return source.mid(open + 1, i - open - 1);
        } else if (c == u',' && depth == 1) {
            return source.mid(open + 1, i - open - 1);
        }
    }
    // The parenthesis never closes. The empty result holds no digits, so such a call yields no
    // finding.
    return {};
}

// Calls that read the table, and row constants set to a number.
QList<BareRow> bareRowsIn(const QString& path, const QString& source)
{
    // The match ends on the opening parenthesis, which is why its offset is the captured end minus
    // one. Both free calls and member calls such as "link.LangText(" match.
    static const QRegularExpression call(QStringLiteral(R"(\b(GetLangText|LanguageText|LangText|english)\s*\()"));
    // Digits that follow a letter, an underscore, another digit or a dot are passed over, so a
    // name like "Row2" is no bare number.
    static const QRegularExpression number(QStringLiteral(R"((?<![\w.])\d+\b)"));
    static const QRegularExpression rowConstant(
        QStringLiteral(R"(constexpr\s+int\s+\w*[Rr]ow\w*\s*=\s*\d+\s*;)"));
    QList<BareRow> found;
    // Calls are collected first and constants after them, so the findings are not in line order.
    for (auto it = call.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        const QString argument = firstArgument(source, match.capturedEnd() - 1);
        // In a choice only the rows chosen between count, not the condition.
        const qsizetype choice = argument.indexOf(u'?');
        // For "n == 1 ? Text::One : 190" only the part after the question mark is searched: the 1
        // is ignored and 190 is found.
        if (number.match(choice < 0 ? argument : argument.mid(choice + 1)).hasMatch())
            found.append({path, lineOf(source, match.capturedStart()), match.captured(0) + argument + u')'});
    }
    for (auto it = rowConstant.globalMatch(source); it.hasNext();) {
        const auto match = it.next();
        found.append({path, lineOf(source, match.capturedStart()), match.captured(0)});
    }
    return found;
}

} // namespace

TEST(LanguageRowNames, TheCodeReadsNoRowByABareNumber)
{
    // The macro has to expand to a string literal, since it is joined to "/src" at compile time.
    const QString root = QStringLiteral(OMNIVEL_SOURCE_DIR "/src");
    QList<BareRow> found;
    int files = 0;
    for (QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/LanguageTable.cpp")))
            continue;
        QFile file(path);
        // An unreadable source stops the test, as skipping it would let its bare rows go unseen.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        // The extra 1 drops the slash after the root, leaving a path relative to src.
        found += bareRowsIn(path.mid(root.size() + 1), QString::fromUtf8(file.readAll()));
        ++files;
    }
    // With a wrong source folder the loop would find nothing and the test would pass without
    // having read a line.
    ASSERT_GT(files, 0) << "no sources under " << root.toStdString();
    for (const BareRow& row : found)
        ADD_FAILURE() << row.file.toStdString() << ":" << row.line << ": " << row.text.toStdString()
                      << " (name the row in core/LanguageRows.h)";
}

// Runs the scan on a made-up source, so that a pattern that stops matching is noticed even while
// the real sources hold no bare row.
TEST(LanguageRowNames, TheScanFindsEveryFormOfABareRow)
{
    const QString source = QStringLiteral("a = GetLangText(41);\n"
                                          "b = GetLangText(every ? 101 : Text::Month + m);\n"
                                          "c = LanguageText(Text::Month + 3, language);\n"
                                          "d = link.LangText(kOk);\n"
                                          "constexpr int kNotSentRow = 163;\n"
                                          "e = GetLangText(Text::Month + m) + QString::number(12);\n"
                                          "f = LanguageText(row, 1);\n"
                                          "g = GetLangText(n == 1 ? Text::One : 190);\n");
    QStringList lines;
    for (const BareRow& row : bareRowsIn(QStringLiteral("x.cpp"), source))
        lines << QString::number(row.line);
    EXPECT_EQ(lines, (QStringList{"1", "2", "3", "8", "5"}));
}

TEST(LanguageRowNames, EachNameIsItsOwnRowAndItsCommentQuotesThatRow)
{
    // A mistyped number reads a neighbour's text: the comment beside each name quotes the Dutch
    // text (and the English one where it differs), so the two must agree with the table.
    QFile file(QStringLiteral(OMNIVEL_SOURCE_DIR "/src/core/LanguageRows.h"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString header = QString::fromUtf8(file.readAll());
    // Matches one enumerator per line and needs the comma after its number. The comment is
    // optional and is captured without its slashes.
    static const QRegularExpression entry(QStringLiteral(R"(^\s*(\w+) = (\d+),[ \t]*(?://\s*(.*))?$)"),
                                          QRegularExpression::MultilineOption);
    // A backslash takes the next character with it, so an escaped quote does not end the text.
    static const QRegularExpression quoted(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QSet<int> rows;
    int names = 0;
    for (auto it = entry.globalMatch(header); it.hasNext();) {
        const auto match = it.next();
        const std::string name = match.captured(1).toStdString();
        const int row = match.captured(2).toInt();
        ++names;
        EXPECT_LT(row, kLanguageRowCount) << name;
        EXPECT_FALSE(rows.contains(row)) << name << " shares row " << row;
        rows.insert(row);
        QStringList texts;
        // The header spells a carriage return as a backslash and an r, while the table holds the
        // real character, so the escapes are undone before comparing.
        for (auto q = quoted.globalMatch(match.captured(3)); q.hasNext();)
            texts << q.next().captured(1).replace(QLatin1String("\\r"), QLatin1String("\r"))
                         .replace(QLatin1String("\\\\"), QLatin1String("\\"));
        // A name without a quoted text still had its range and uniqueness checked above.
        if (texts.isEmpty())
            continue;
        const QString dutch = LanguageText(row, 0);
        const QString english = LanguageText(row, 1);
        EXPECT_TRUE(texts.contains(dutch) || texts.contains(english))
            << name << " = " << row << " reads \"" << english.toStdString() << "\", its comment quotes "
            << texts.join(QStringLiteral(" / ")).toStdString();
    }
    // Guards the entry pattern: if the header's layout changed and nothing matched, the loop would
    // check nothing.
    EXPECT_GT(names, 100);
    // Month is the row before January, so month numbers 1 to 12 are added as they are. SundayShort
    // is Sunday's own row, so its offsets run from 0 to 6.
    EXPECT_EQ(LanguageText(Text::Month + 1, 1), QStringLiteral("January"));
    EXPECT_EQ(LanguageText(Text::Month + 12, 1), QStringLiteral("December"));
    EXPECT_EQ(LanguageText(Text::SundayShort + 6, 1), QStringLiteral("Sa "));
}
