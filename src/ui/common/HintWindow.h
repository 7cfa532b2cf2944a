#pragma once

class QApplication;

// The program's hints: Arial 10 point on yellow, shown after 1000 ms and hidden after
// 3000 ms. Installed once on the application (the hint window class of the original).
class TMyHintWindow {
public:
    static constexpr int kHintPause = 1000;
    static constexpr int kHintHidePause = 3000;
    static void Install(QApplication* app);
};
