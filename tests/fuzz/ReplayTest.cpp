// Every input of the committed fuzz corpus (seeds, and each crash or failed check the fuzzers
// found) runs through the fuzz checks in the ordinary test build, so a fixed fault stays fixed.
#include "FuzzChecks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct Target {
    const char* name;
    int (*check)(const std::uint8_t*, std::size_t);
};

// Tests are listed by the case's name, not by a dump of its bytes that changes between builds.
void PrintTo(const Target& c, std::ostream* os)
{
    *os << c.name;
}

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputPassesItsCheck)
{
    const QDir corpus(QStringLiteral(OMNIVEL_FUZZ_CORPUS "/") + QLatin1String(GetParam().name));
    const QStringList files = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << corpus.path().toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // A failed check aborts the test program with its message.
        EXPECT_EQ(GetParam().check(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())),
                  0);
    }
}

// Every target the fuzz build defines (Targets.cmake), so a new one is replayed from the start.
constexpr Target kTargets[] = {
#define OMNIVEL_FUZZ_TARGET(name, check) Target{name, FuzzChecks::check},
#include "FuzzTargetList.h"
#undef OMNIVEL_FUZZ_TARGET
};

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& p) {
                             std::string name = p.param.name;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
