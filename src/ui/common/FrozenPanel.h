/*
 * A scope guard that turns a widget's updates off and later restores their earlier state, so an
 * inner guard does not end an outer one's freeze.
 */
#pragma once

#include <QWidget>

// Hides a panel's repaint while its tiles are refilled.
class FrozenPanel {
public:
    explicit FrozenPanel(QWidget* panel)
        : m_panel(panel)
        , m_wasEnabled(panel->updatesEnabled())
    {
        m_panel->setUpdatesEnabled(false);
    }
    ~FrozenPanel() { m_panel->setUpdatesEnabled(m_wasEnabled); }
    FrozenPanel(const FrozenPanel&) = delete;
    FrozenPanel& operator=(const FrozenPanel&) = delete;

private:
    // Not owned; it must outlive the guard.
    QWidget* m_panel;
    bool m_wasEnabled;
};
