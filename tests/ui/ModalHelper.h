#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include "support/Waiting.h"

#include <functional>
#include <memory>

// Answers the next modal dialog that opens: once a modal window other than the one open
// now is shown (of class `inherits` when given), `answer` is called with it, from inside
// its event loop. Keep the object until the dialog has been answered; Answered() tells.
class NextModal {
public:
    using Answer = std::function<void(QWidget* dialog)>;

    explicit NextModal(Answer answer, int timeoutMs = kEventLimitMs, const char* inherits = nullptr)
        : m_answer(std::move(answer))
        , m_before(QApplication::activeModalWidget())
        , m_inherits(inherits)
    {
        m_clock.start();
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, timeoutMs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != m_before && modal->isVisible() && (!m_inherits || modal->inherits(m_inherits))) {
                m_timer.stop();
                m_dialog = modal;
                m_answered = true;
                m_answer(modal);
            } else if (m_clock.elapsed() > timeoutMs) {
                m_timer.stop();
            }
        });
        m_timer.start();
    }

    bool Answered() const { return m_answered; }
    QWidget* Dialog() const { return m_dialog; }

private:
    Answer m_answer;
    QPointer<QWidget> m_before;
    const char* m_inherits;
    QPointer<QWidget> m_dialog;
    QElapsedTimer m_clock;
    QTimer m_timer;
    bool m_answered = false;
};
