#pragma once

#include "ui/ModalHelper.h"

#include "core/Language.h"
#include "core/LoadSave.h"
#include "core/LocationOverrides.h"
#include "device/MyDevFunctions.h"
#include "device/SimulatedBackend.h"
#include "ui/common/Melding.h"
#include "ui/controls/GradBtn.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

// Screens on the two host panels of the main window (the main panel and the button column),
// over a fresh configuration folder, with the program's link on a simulated controller (or
// none).
class PanelsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        qputenv("OMNIVEL_CONFIG_DIR", folder.path().toLocal8Bit());
        ReloadLoadSave();
        // A run of its own: no place of an earlier test stands in for a table entry.
        LocationOverrides().Clear();
        mainPanel.resize(598, 504);
        buttonPanel.resize(150, 500);
    }

    void TearDown() override
    {
        GetHidLink().Shutdown();
        GetHidLink().Hooks = LinkHooks{};
        GetHidLink().DeviceConnected = false;
    }

    TLoadSave& store() { return *GetLoadSave(); }

    // The link on a simulated controller (connected, clock set, address checked) or on none.
    SimulatedController* connect(bool withController = true)
    {
        auto backend = std::make_unique<SimulatedHidBackend>();
        SimulatedController* controller = withController ? &backend->addController() : nullptr;
        THidLink& link = GetHidLink();
        link.ChangeCoalesceMs = 0;
        link.LangText = [](int row) { return GetLangText(row); };
        link.SetupHidLink(std::move(backend));
        return controller;
    }

    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    QTemporaryDir folder;
    QWidget mainPanel;
    QWidget buttonPanel;
};

// Presses the given button of the next message dialog and keeps its two lines.
struct MeldAnswer {
    explicit MeldAnswer(int button = 1)
        : modal([this, button](QWidget* dialog) {
            auto* meld = qobject_cast<TfrmMeld*>(dialog);
            ASSERT_NE(meld, nullptr);
            line1 = meld->Label1->text();
            line2 = meld->Label2->text();
            QTest::mouseClick(button == 1 ? meld->btn1 : meld->btn2, Qt::LeftButton);
        }, kEventLimitMs, "TfrmMeld")
    {
    }
    NextModal modal;
    QString line1;
    QString line2;
};
