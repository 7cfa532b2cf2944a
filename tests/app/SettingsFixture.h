#pragma once

#include "OverviewFixture.h"

#include "LanguageSetting.h"

#include "core/NamedConfigs.h"
#include "ui/controls/RoundPanel.h"
#include "ui/settings/Extra.h"
#include "ui/settings/ExtraButHandler.h"
#include "ui/settings/ExtraHandler.h"
#include "ui/settings/Migratie.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>

#include <deque>

// Answers the modal dialogs that open next, one answer each, in order. Texts of every
// message dialog answered are kept.
class ModalSequence {
public:
    using Answer = std::function<void(QWidget* dialog)>;

    explicit ModalSequence(std::deque<Answer> answers)
        : m_answers(std::move(answers))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The property marks a dialog that had its answer, so one that stays open a little
            // longer does not use up the next.
            if (!modal || !modal->isVisible() || modal->property("answered").toBool() || m_answers.empty())
                return;
            modal->setProperty("answered", true);
            // The texts are read before the answer, whose click may close the box.
            if (auto* meld = qobject_cast<TfrmMeld*>(modal))
                Lines << meld->Label1->text() + QStringLiteral(" | ") + meld->Label2->text();
            // Taken off the queue before it runs, so AllAnswered says that each answer was
            // started, not that its checks passed.
            Answer answer = std::move(m_answers.front());
            m_answers.pop_front();
            answer(modal);
        });
        m_timer.start();
    }

    bool AllAnswered() const { return m_answers.empty(); }
    QStringList Lines;

    // The first or second button of a message dialog.
    static Answer Meld(int button)
    {
        return [button](QWidget* dialog) {
            auto* meld = qobject_cast<TfrmMeld*>(dialog);
            ASSERT_NE(meld, nullptr) << dialog->metaObject()->className();
            QTest::mouseClick(button == 1 ? meld->btn1 : meld->btn2, Qt::LeftButton);
        };
    }

private:
    std::deque<Answer> m_answers;
    QTimer m_timer;
};

// The settings screen opened from the overview's "extra" button, in Dutch, on a fresh
// configuration folder, with the clock and the time zone fixed and the restart observed.
class SettingsFixture : public OverviewFixture {
protected:
    // The language is set before the base builds anything, and the real hooks are kept before they
    // are replaced.
    void SetUp() override
    {
        SetLanguageSetting(0);
        OverviewFixture::SetUp();
        hooks = GetRestartHooks();
        // startSucceeds is read when the hook is called, so a test can still change it after
        // SetUp.
        GetRestartHooks() = RestartHooks{[this] {
                                             events << QStringLiteral("start");
                                             return startSucceeds;
                                         },
                                         [this] { events << QStringLiteral("release"); },
                                         [this] { events << QStringLiteral("reacquire"); },
                                         [this] { events << QStringLiteral("end"); }};
    }

    void TearDown() override
    {
        // The screen goes first, while the panels it was built on and the recording hooks still
        // exist.
        settings.reset();
        GetRestartHooks() = hooks;
        SetLanguageSetting(-1);
        OverviewFixture::TearDown();
    }

    // A settings screen of its own (the overview's button makes one the same way).
    TExtraHandler& openSettings(const QDateTime& now = QDateTime(QDate(2026, 12, 14), QTime(8, 15)))
    {
        // Calling it again replaces the earlier screen. The clock and the time zone are set before
        // Show.
        settings = std::make_unique<TExtraHandler>(&mainPanel, &buttonPanel);
        settings->Now = [now] { return now; };
        settings->TimeZone = QTimeZone(QByteArrayLiteral("Europe/Amsterdam"));
        settings->Show([this](bool loaded) { closed.push_back(loaded); });
        return *settings;
    }

    TfrmExtra& form() { return settings->Form(); }
    TfrmExtraBut& column() { return settings->Buttons().Form(); }

    // By the shown text, or by the stored value (a country's stored name).
    static void choose(QComboBox* box, const QString& text)
    {
        int index = box->findText(text);
        if (index < 0)
            index = box->findData(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
    }

    static void retype(QLineEdit* edit, const QString& text)
    {
        // Sends real keys, so the field changes step by step: "52" passes through an empty text
        // and "5".
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    NamedConfigurations configs() const { return NamedConfigurations(folder.path()); }

    RestartHooks hooks;
    std::unique_ptr<TExtraHandler> settings;
    QStringList events;
    bool startSucceeds = true;
    std::vector<bool> closed;
};
