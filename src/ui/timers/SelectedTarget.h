#pragma once

#include "ui/timers/TimerForm.h"

#include <functional>

// The panel beside the timer list that shows the selected action's device: room name,
// device picture and device name. Highlighted while the list is in group mode.
class TSelectedAppUI {
public:
    explicit TSelectedAppUI(TfrmTimer& form);

    void ShowDevice(int roomIndex, int deviceIndex);
    void SetHighlighted(bool highlighted);
    bool Highlighted() const { return m_highlighted; }
    // A click on any of its controls, and a double click.
    void Bind(std::function<void()> onClick, std::function<void()> onDblClick);

    QWidget* Panel;
    TPictureBox* imgSI3;
    TClickLabel* lblSR3;
    TPictureBox* imgSA3;
    TClickLabel* lblSA3;

private:
    bool m_highlighted = false;
};

// The panel that shows the selected action's scene: its number and name.
class TSelectedSceneUI {
public:
    explicit TSelectedSceneUI(TfrmTimer& form);

    void ShowScene(int sceneIndex);
    void SetHighlighted(bool highlighted);
    bool Highlighted() const { return m_highlighted; }
    void Bind(std::function<void()> onClick, std::function<void()> onDblClick);

    QWidget* Panel;
    TPictureBox* imgS1;
    TClickLabel* lblNr1;
    TClickLabel* lblS1;

private:
    bool m_highlighted = false;
};
