#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// What the program was asked to do on its command line.
struct ProgramOptions {
    bool Demo = false;    // a simulated controller and the demo house
    bool Verbose = false; // every logging category on
};

// Parses the arguments (without the program name). Help and version are printed here; the
// result is then the exit code, as it is for a bad argument (after its message on stderr).
// No display and no application object are needed.
std::optional<int> ParseCommandLine(const QStringList& arguments, ProgramOptions& options);

// One line saying why no window can be opened here (no display), or empty when one can.
QString MissingDisplay(const QStringList& arguments);

// The demo: the demo house in one folder of the user's cache, written on the first demo
// start and reused after, and the simulated controller keeping its memory there. Sets the
// environment the store and the link read; false and the reason when the folder cannot be
// written.
bool PrepareDemo(QString* error);
