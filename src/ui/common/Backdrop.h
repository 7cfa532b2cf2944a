#pragma once

#include <QWidget>

// Screens lie over each other in the same two host panels, which are see-through. A screen
// whose panel gets a backdrop paints the window's background artwork under itself, exactly
// where the window shows it, so the screen below does not shine through and nothing seems
// to change but the screen's own controls.
class TBackdrop : public QWidget {
    Q_OBJECT

public:
    // Adds the backdrop as the panel's lowest child, filling it.
    static TBackdrop* AddTo(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    explicit TBackdrop(QWidget* panel);
};
