/*
 * Common ground of the device tests: helpers that build and read reports, a fixture that joins a
 * THidLink to a simulated backend, and a store in a temporary folder. A test adds controllers,
 * sets their faults and calls start(), which hands the backend to the link; the hooks then count
 * what the user would have been shown.
 */
#pragma once

#include "core/Language.h"
#include "core/LoadSave.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "support/HexRecords.h"
#include "support/Waiting.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A 65-byte report from hand-written hex bytes; the rest is zero.
inline HidReport Report(const char* hex)
{
    // fromHex skips characters that are not hex digits, so the bytes may be written with spaces;
    // those beyond the report size are dropped.
    const QByteArray bytes = QByteArray::fromHex(hex);
    HidReport r{};
    for (int i = 0; i < bytes.size() && i < kReportSize; ++i)
        r[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    return r;
}

inline QString Hex(const HidReport& r)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(r.data()), kReportSize).toHex(' '));
}

// The letters of a run of output reports, as a string ("Td" for clock and address check).
inline std::string Letters(const std::vector<HidReport>& reports, std::size_t from = 0)
{
    // The letter is byte 1 of a report. For reports "TdEEE" and from = 2 the result is "EEE"; a
    // start past the end gives an empty string.
    std::string s;
    for (std::size_t i = from; i < reports.size(); ++i)
        s += static_cast<char>(reports[i][1]);
    return s;
}

inline QString English(int row)
{
    return LanguageText(row, kEnglish);
}

// A link on a simulated backend with recording hooks. Add controllers, then start().
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        link.ChangeCoalesceMs = 0;
        link.LangText = English;
        link.Now = [] { return QDateTime(QDate(2026, 3, 1), QTime(7, 30, 15)); }; // a Sunday
        // Counts first, so duringMessage, which lets a test act while the message is up, already
        // sees its own message counted.
        link.Hooks.showNotConnected = [this] {
            ++notConnectedShown;
            if (duringMessage)
                duringMessage();
        };
        link.Hooks.showCannotOpen = [this] { ++cannotOpenShown; };
        link.Hooks.showNotAnswering = [this] { ++notAnsweringShown; };
        link.Hooks.isMessageDialogOpen = [this] { return messageDialogOpen; };
        link.Hooks.enableTimer1 = [this] { ++timer1Enabled; };
        link.Hooks.updateDialogVisible = [this] { return updateDialogVisible; };
        link.Hooks.onControllerUpdated = [this](const QString& a, const QString& b) { updatedLines = {a, b}; };
        auto owned = std::make_unique<SimulatedHidBackend>();
        // The plain pointer is kept because ownership moves on, to pending here and away in
        // start(), while tests go on steering the backend.
        backend = owned.get();
        pending = std::move(owned);
    }

    SimulatedController& addController(SimulatedController::Mode mode = SimulatedController::Mode::Application,
                                       std::uint16_t version = SimulatedController::kRequiredVersion)
    {
        SimulatedController& c = backend->addController(mode, version);
        c.RestartDelayMs = 0;
        return c;
    }

    // Call it once per test, as it gives the backend away. Faults set before it already meet the
    // first connection.
    void start() { link.SetupHidLink(std::move(pending)); }

    THidLink link;
    SimulatedHidBackend* backend = nullptr;
    std::unique_ptr<SimulatedHidBackend> pending;

    int notConnectedShown = 0;
    int cannotOpenShown = 0;
    int notAnsweringShown = 0;
    int timer1Enabled = 0;
    bool messageDialogOpen = false;
    bool updateDialogVisible = false;
    QStringList updatedLines;
    std::function<void()> duringMessage;
};

// A store in its own temporary folder; nothing is written.
class StoreHolder {
public:
    StoreHolder() : store(dir.path(), TLoadSave::DamagedFiles::LeaveAlone) {}
    // Must stay declared before store, which is built from its path and has to be destroyed before
    // the folder is removed.
    QTemporaryDir dir;
    TLoadSave store;
};
