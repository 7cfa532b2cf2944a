#pragma once

#include "core/SentCommands.h"

#include "ui/common/IndicatorHandler.h"
#include "ui/rooms/RuimteApparaat.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class PictureList;
class QWidget;
class TAppUIHandler;
class TClickLabel;
class TExtraHandler;
class TPictureBox;
class TRuimteAppButHandler;
class TRuimteAppSelHandler;
class TRuimteAppUIHandler;
class TScenesOverzichtHandler;
class TTileRow;
class TTimerHandler;
struct DeviceRecord;
struct TilePicture;

// One tile: its frame, picture and caption (and LEDs where a screen shows them). Clicks
// select the tile, double clicks edit it, through the owner's virtual operations.
class TRuimteAppUI {
public:
    TRuimteAppUI(TRuimteAppUIHandler* owner, int index, TPictureBox* background, TPictureBox* picture,
                 TClickLabel* caption, TPictureBox* leds = nullptr);

    void ShowSelected();
    void ShowNotSelected();

    TRuimteAppUIHandler* Owner;
    int Index;
    TPictureBox* Background;
    TPictureBox* Picture;
    TClickLabel* Caption;
    TPictureBox* Leds;
    bool IsNewItem = false; // the first free slot: a double click adds an item there

    // The tile's own hint: "add" on the new-item tile; the others show the panel's "edit".
    void ShowHint(bool hints);
};

// What the room/device editor is opened with.
struct EditorRequest {
    QString Description;
    int ImageIndex = -1;
    bool IsDimmable = false;
    bool CanDelete = false;
    bool IsCodeWheel = false;
    int Code = -1;
    // The device's place (room -1 for a room), so the editor can name who shares its code.
    int Room = -1;
    int Device = -1;
    std::function<void(const QString& description, int imageIndex, bool imageChanged, bool isDimmable,
                       bool isCodeWheel, int code)>
        OnApply;
};

// The common part of the rooms row and the devices row of the overview.
class TRuimteAppUIHandler {
public:
    virtual ~TRuimteAppUIHandler();

    virtual bool CanSelect(QWidget* control);
    virtual void SelectTile(QWidget* control);
    virtual void EditTile(QWidget* control) = 0;
    virtual int ItemCount() const = 0;
    virtual void ApplyEdit(const QString& description, int imageIndex, bool imageChanged, bool isDimmable,
                           bool isCodeWheel, int code) = 0;
    virtual void DeleteItem(int index) = 0;
    virtual void FillTiles(int firstIndex) = 0;

    void GoToPage(int page);
    int SelectedIndex() const;
    void PageIndicatorClick(QWidget* sender);
    void ResetTileLook();

    QWidget* HostPanel;
    QWidget* ButtonHost;
    // Opens this row's room/device editor; unset until the editor exists.
    std::function<void(const EditorRequest&)> Editor;
    std::unique_ptr<TIndicatorHandler> PageIndicator;
    std::array<std::unique_ptr<TRuimteAppUI>, 4> Tiles;
    // The tiles' clicks, looks and keys.
    std::unique_ptr<TTileRow> Row;
    // The tiles' own hints again, after the hint setting changed.
    void showTileHints();
    const PictureList* Library = nullptr;
    const PictureList* UsedPictures = nullptr;
    int SelectedTile = 0;
    bool IsRoom = false;
    TRuimteApparaat* Form = nullptr;

protected:
    TRuimteAppUIHandler(QWidget* hostPanel, QWidget* buttonHost, TRuimteApparaat* form, bool isRoom,
                        const TRuimteApparaat::Row& row);
    // Shows the item's picture (or none) and name on tile i.
    void fillTile(int tile, const TilePicture* picture, const QString& name);
    // An empty tile; the new-item tile may carry a line that says what to do.
    void clearTile(int tile, bool newItem, const QString& text = QString());
    // Applying an edit: the chosen library picture becomes the item's own picture, and the
    // selected tile shows the result.
    static void copyLibraryPicture(const PictureList& library, PictureList& used, int libraryIndex,
                                   std::int32_t& imageIndex);
    void showEditedTile(const QString& caption, bool imageChanged, int imageIndex);
};

// The rooms row, and the owner of the whole overview.
class TRuimteUIHandler : public TRuimteAppUIHandler {
public:
    TRuimteUIHandler(QWidget* mainPanel, QWidget* buttonPanel);
    ~TRuimteUIHandler() override;

    void SelectTile(QWidget* control) override;
    void EditTile(QWidget* control) override;
    int ItemCount() const override;
    void ApplyEdit(const QString& description, int imageIndex, bool imageChanged, bool isDimmable, bool isCodeWheel,
                   int code) override;
    void DeleteItem(int index) override;
    void FillTiles(int firstIndex) override;

    void ShowOverview();
    void SettingsClosed(bool changed);
    void ReloadImages();

    void ExitClick();
    void ScenesClick();
    void TimerClick();

    std::unique_ptr<TAppUIHandler> DeviceHandler;
    std::unique_ptr<TRuimteAppButHandler> ButtonHandler;
    // Built on the first press of "scenes" and kept.
    std::unique_ptr<TScenesOverzichtHandler> ScenesOverview;
    // The room/device editors the two rows open (through their Editor hooks), built when
    // first opened: most starts never edit, and building them costs a noticeable part of a start.
    TRuimteAppSelHandler& RoomEditor();
    TRuimteAppSelHandler& DeviceEditor();
    // The timer list of the "timer" button, built on its first press.
    TTimerHandler& TimerList();

    // Ends the program after the exit path (the application's quit by default).
    std::function<void()> OnQuit;
    // The pause after sending at exit, so the controller takes the last block.
    int ExitSendPauseMs = 1000;
    // The overview's hint (row 48), shown only while hints are on.
    void ApplyHintSetting();

private:
    TRuimteUIHandler(QWidget* mainPanel, QWidget* buttonPanel, std::unique_ptr<TRuimteApparaat> form);
    void quitAfterExit();

    // Goes with the handler: the exit path's callbacks check it before they touch the handler.
    QObject m_alive;

    std::unique_ptr<TRuimteAppSelHandler> m_roomEditor;
    std::unique_ptr<TRuimteAppSelHandler> m_deviceEditor;
    std::unique_ptr<TTimerHandler> m_timerList;

    std::unique_ptr<TRuimteApparaat> m_form;
};

// The devices row: the devices of the room selected above, and the direct-control buttons.
class TAppUIHandler : public TRuimteAppUIHandler {
public:
    TAppUIHandler(QWidget* mainPanel, QWidget* buttonPanel, TRuimteApparaat* form, TRuimteUIHandler* owner);
    ~TAppUIHandler() override;

    bool CanSelect(QWidget* control) override;
    void SelectTile(QWidget* control) override;
    void EditTile(QWidget* control) override;
    int ItemCount() const override;
    void ApplyEdit(const QString& description, int imageIndex, bool imageChanged, bool isDimmable, bool isCodeWheel,
                   int code) override;
    void DeleteItem(int index) override;
    void FillTiles(int firstIndex) override;

    void ShowRoom(int roomIndex);
    void UpdateButtons();
    void ReloadImages();

    void SwitchOnClick();
    void SwitchOffClick();
    void DimLevelClick();
    void DimDownClick();
    void DimUpClick();
    // Opens a new settings screen; the rooms row hears when it closes.
    void ExtraClick();

    int CurrentRoom = 0;
    TRuimteUIHandler* Owner;

    // What was sent to each receiver in this run; the tiles show it.
    SentCommands Sent;
    // Marks the devices of a scene that has just run, as if switched one by one.
    void SceneRan(int scene);
    // Shows each tile of the page with the last command sent to its receiver.
    void ShowSentMarks();

private:
    DeviceRecord& selectedDevice() const;
    void sendCommand(int command);

    std::unique_ptr<TExtraHandler> m_settings;
};
