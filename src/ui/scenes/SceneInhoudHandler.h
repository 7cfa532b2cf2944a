#pragma once

#include "core/LoadSave.h"

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QWidget;
class TClickLabel;
class TIndicatorHandler;
class TPictureBox;
class TRoundPanel;
class TRuimteAppSelButHandler;
class TSceneInhoudHandler;
class TSceneRuimteUIHandler;
class TTileRow;

// The form of the scene content editor; only pnlScene is ever shown (hosted in the main panel).
class TfrmSceneInhoudInterface {
public:
    TfrmSceneInhoudInterface();
    ~TfrmSceneInhoudInterface();
    TfrmSceneInhoudInterface(const TfrmSceneInhoudInterface&) = delete;
    TfrmSceneInhoudInterface& operator=(const TfrmSceneInhoudInterface&) = delete;

    TRoundPanel* pnlScene;
    TRoundPanel* Frame; // the rounded frame with the caption, over the backdrop
    std::array<TClickLabel*, 8> lblSA; // device names
    std::array<TClickLabel*, 8> lblSR; // room names
    std::array<TPictureBox*, 8> imgSI; // tile backgrounds
    std::array<TPictureBox*, 8> imgSA; // device pictures
    std::array<TPictureBox*, 8> imgSL; // LED strips
    std::array<TPictureBox*, 2> imgPI; // page indicators
    QLabel* Label1;
    QLineEdit* edtOmschrijving;
};

// One item slot of a page: a click selects it, a double click chooses its device and command.
class TSceneItemUI {
public:
    TSceneItemUI(TSceneInhoudHandler* owner, int slot, TClickLabel* device, TClickLabel* room, TPictureBox* background,
                 TPictureBox* picture, TPictureBox* leds);

    void ShowSelected();
    void ShowNotSelected();

    TSceneInhoudHandler* Owner;
    int Slot;
    TClickLabel* lblSA;
    TClickLabel* lblSR;
    TPictureBox* imgSI;
    TPictureBox* imgSA;
    TPictureBox* imgSL;
};

// Edits one scene (its description and up to 16 items, eight a page) on a working copy:
// OK writes it to the store and reports, annuleren drops it.
class TSceneInhoudHandler {
public:
    using CompletionHandler = std::function<void(int sceneIndex)>;

    TSceneInhoudHandler(QWidget* hostPanel, QWidget* buttonHost);
    ~TSceneInhoudHandler();
    TSceneInhoudHandler(const TSceneInhoudHandler&) = delete;
    TSceneInhoudHandler& operator=(const TSceneInhoudHandler&) = delete;

    void EditScene(int index, CompletionHandler onDone);

    void GoToPage(int page);
    void SelectSlot(QWidget* control);
    void ChooseItem(QWidget* control);
    void DeleteClick();
    void DescriptionChanged();
    void OKClick();
    void CancelClick();

    int ItemCount() const { return WorkingCopy.ItemCount(); }
    int CurrentPage() const;
    // Page x 8 + selected slot.
    int SelectedItem() const;
    bool IsShown() const;

    CompletionHandler OnDone;
    int SelectedSlot = 0;
    std::array<std::unique_ptr<TSceneItemUI>, 8> Tiles;
    TfrmSceneInhoudInterface Form;
    QWidget* HostPanel;
    std::unique_ptr<TRuimteAppSelButHandler> ButtonHandler;
    SceneRecord WorkingCopy;
    std::unique_ptr<TSceneRuimteUIHandler> Chooser;
    int SceneIndex = 0;
    std::unique_ptr<TIndicatorHandler> PageIndicator;
    // The slots' clicks, looks and keys.
    std::unique_ptr<TTileRow> Row;

private:
    bool canSelect(int slot) const;
    void drawSlot(int slot);
    void updateCaption();
    void setDescriptionColour(bool red);
    void close();
};
