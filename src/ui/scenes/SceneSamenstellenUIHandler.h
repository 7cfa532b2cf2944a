#pragma once

#include "core/LoadSave.h"
#include "ui/common/IndicatorHandler.h"

#include <array>
#include <functional>
#include <memory>

class PictureList;
class QWidget;
class TClickLabel;
class TPictureBox;
class TRuimteAppButHandler;
class TRuimteApparaat;
class TSceneAppUIHandler;
class TSceneSamenstellenUIHandler;
class TTileRow;

// One tile of the chooser (a room or a device). A click highlights it; there is nothing to
// open, so a double click does nothing more.
class TSceneSamenstellenUI {
public:
    TSceneSamenstellenUI(TSceneSamenstellenUIHandler* owner, int index, TPictureBox* background, TPictureBox* picture,
                         TClickLabel* caption, TPictureBox* leds);

    void ShowHighlighted();
    void ShowNotHighlighted(); // and the LED strip back to no command

    TSceneSamenstellenUIHandler* Owner;
    int Index;
    TPictureBox* Background;
    TPictureBox* Picture;
    TClickLabel* Caption;
    TPictureBox* Leds; // null for rooms and in timer mode
};

// One level of the chooser: four tiles a page with page indicators.
class TSceneSamenstellenUIHandler {
public:
    virtual ~TSceneSamenstellenUIHandler();

    virtual void TileClicked(QWidget* control);
    virtual int ItemCount() const = 0;
    virtual void RemoveItem(int index) = 0;
    virtual void FillPage(int firstIndex) = 0;
    virtual void CloseChooser();

    void GoToPage(int page);
    // Page x 4 + highlighted tile.
    int CurrentIndex() const;

    QWidget* HostPanel;
    QWidget* ButtonHost;
    // (room, device, command) on OK; only the rooms level holds one.
    std::function<void(int room, int device, int command)> OnChosen;
    bool TimerMode;
    const PictureList* Pictures = nullptr;
    TRuimteAppButHandler* ButtonHandler;
    int HighlightedTile = 0;
    TRuimteApparaat* Form;
    std::unique_ptr<TIndicatorHandler> PageIndicator;
    std::array<std::unique_ptr<TSceneSamenstellenUI>, 4> Tiles;
    // The tiles' clicks, looks and keys; nothing to open, so Enter is the chooser's OK.
    std::unique_ptr<TTileRow> Row;

protected:
    TSceneSamenstellenUIHandler(QWidget* hostPanel, QWidget* buttonHost, bool timerMode,
                                TRuimteAppButHandler* buttons, TRuimteApparaat* form);
    // Moves the highlight to the clicked tile when it holds an item; false leaves it.
    bool highlight(QWidget* control);
    void fillTile(int tile, int index, const QString& name, int imageIndex);
};

// The devices level: the devices of one room, and the command chosen for the highlighted one.
class TSceneAppUIHandler : public TSceneSamenstellenUIHandler {
public:
    TSceneAppUIHandler(QWidget* hostPanel, QWidget* buttonHost, bool timerMode, TRuimteAppButHandler* buttons,
                       TRuimteApparaat* form);

    void TileClicked(QWidget* control) override;
    int ItemCount() const override;
    void RemoveItem(int index) override;
    void FillPage(int firstIndex) override;

    // Shows a room's devices from page 0, its first device highlighted.
    void ShowRoom(int room);
    // The LED strip and dim level for a command.
    void ShowCommand(int command);
    // The command buttons.
    void OnClick();
    void OffClick();
    void DimmerClick();
    void DimDownClick();
    void DimUpClick();

    int Room = 0;
    int InitialDevice = -1;
    SceneItem InitialItem{-1, -1, 0};
    int Command = 0;

private:
    const DeviceRecord* highlightedDevice() const;
    void setLeds(const QImage& picture);
    void updateButtons();
};

// The chooser of a room and a device (and in scene mode the command for it), shared by the
// scene content editor and the timer list. Each user builds one and keeps it.
class TSceneRuimteUIHandler : public TSceneSamenstellenUIHandler {
public:
    using ChosenHandler = std::function<void(int room, int device, int command)>;

    // Timer mode: no LED strips and no command buttons; the command returned means nothing.
    TSceneRuimteUIHandler(QWidget* hostPanel, bool timerMode, QWidget* buttonHost);
    ~TSceneRuimteUIHandler() override;

    void TileClicked(QWidget* control) override;
    int ItemCount() const override;
    void RemoveItem(int index) override;
    void FillPage(int firstIndex) override;
    void CloseChooser() override;

    // Shows the chooser over the caller's screen, starting at the selection (-1: nothing
    // chosen yet, room 0 and device 0). `onChosen` gets (room, device, command) on OK;
    // terug hands nothing back.
    void Choose(const SceneItem& selection, ChosenHandler onChosen);
    // The row titles (language rows); the timer list shows its own.
    void SetTitles(int roomsRow, int devicesRow);

    void OKClick();
    void BackClick();

    bool IsShown() const;
    TSceneAppUIHandler& Devices() { return *m_devices; }
    TRuimteApparaat& ChooserForm() { return *m_form; }
    TRuimteAppButHandler& Buttons() { return *m_buttons; }

private:
    std::unique_ptr<TRuimteApparaat> m_form;
    std::unique_ptr<TRuimteAppButHandler> m_buttons;
    std::unique_ptr<TSceneAppUIHandler> m_devices;
};
