#pragma once

#include "device/MyDevFunctions.h"

#include <QWidget>

// The controller's state at a glance: a small lamp beside the logo whose colour follows the
// link (green connected, amber-orange connected but holding another house than this one,
// amber updating, gray not connected, red found but not opened) and whose hint says what to
// do about it.
class TLinkStatusMark : public QWidget {
    Q_OBJECT

public:
    explicit TLinkStatusMark(THidLink& link, QWidget* parent = nullptr);

    LinkStatus Shown() const { return m_shown; }
    // The hint for a state, in the program's language; `house` says what the controller
    // holds (which tables differ, when the house was last sent whole).
    static QString HintFor(LinkStatus status, const ControllerHouse& house = {});
    // The colour of the lamp in a state.
    static QColor LampColour(LinkStatus status);

    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void follow();

    THidLink& m_link;
    LinkStatus m_shown = LinkStatus::NotConnected;
};
