// Writes the demo house into a folder: omnivel-demo-config FOLDER
#include "app/DemoHouse.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    // Built before argc is checked, since QApplication strips the options Qt itself knows from
    // argc and argv; what is left must be the program name and the folder.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: omnivel-demo-config FOLDER\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "omnivel-demo-config: cannot create %s\n", argv[1]);
        return 1;
    }
    const std::vector<FileProblem> failed = WriteDemoHouse(folder);
    for (const FileProblem& problem : failed)
        std::fprintf(stderr, "omnivel-demo-config: %s: %s\n", qPrintable(problem.File), qPrintable(problem.Problem));
    return failed.empty() ? 0 : 1;
}
