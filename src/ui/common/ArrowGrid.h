#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// The arrow keys move the focus inside a grid of buttons or pictures, to the neighbour in
// that direction by where the controls stand: Left and Right along a line, Up and Down to
// the nearest control of the next line. At the grid's edge nothing moves. Hidden and
// disabled members are passed over. Owned by the members' form.
class TArrowGrid : public QObject {
public:
    TArrowGrid(QObject* owner, const QList<QWidget*>& members);

    // The member an arrow `qtKey` moves to from `from`, or null.
    QWidget* Neighbour(const QWidget* from, int qtKey) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QPointer<QWidget>> m_members;
};
