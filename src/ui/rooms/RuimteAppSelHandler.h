#pragma once

#include "core/BuiltInPictures.h"
#include "ui/rooms/RuimteAppSel.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class PictureList;
class QWidget;
class TImagePickerHandler;
class TIndicatorHandler;
class TLoadSave;
class TPictureBox;
class TRuimteAppSelButHandler;
struct TilePicture;

// The room/device editor: a picture from the library, a description and, for devices, the
// receiver (code wheels with letter and number, or a self-learning receiver that is taught
// its code). OK hands the result to the opener; the editor itself changes only the library.
class TRuimteAppSelHandler {
public:
    // (Description, ImageIndex, ImageChanged, IsDimmable, IsCodeWheel, Code); ImageIndex -1
    // confirms a deletion.
    using ApplyHandler = std::function<void(const QString& description, int imageIndex, bool imageChanged,
                                            bool isDimmable, bool isCodeWheel, int code)>;

    TRuimteAppSelHandler(bool isRoom, QWidget* buttonHost, QWidget* editorHost);
    ~TRuimteAppSelHandler();
    TRuimteAppSelHandler(const TRuimteAppSelHandler&) = delete;
    TRuimteAppSelHandler& operator=(const TRuimteAppSelHandler&) = delete;

    void Open(const QString& description, int imageIndex, bool isDimmable, bool canDelete, bool isCodeWheel,
              int code, ApplyHandler onApply);

    // Control handlers.
    void PictureClick(QWidget* image);
    void PictureDblClick(QWidget* image);
    void DescriptionChange();
    void DimmableClick(QWidget* image);
    void CodeWheelClick(QWidget* image);
    void ChannelChange();
    void OKClick();
    void CancelClick();
    void DeleteClick();
    void LearnClick();
    void LearnTimerTick();

    bool IsEditValid();
    void StopLearning();
    void ShowChoice(TPictureBox* image, bool chosen);
    void ShowLibraryPage(int first);
    void GoToPage(int page);
    void CustomPicturePicked(const TilePicture& picture);
    // The picker's built-in picture `builtInSlot` goes to the chosen library place (its own
    // one brings the place back as it was shipped).
    void BuiltInPicturePicked(int builtInSlot);

    // Which device the next Open edits (room and device slot), so that the devices sharing
    // its code can be named; -1 for a room.
    void SetEditedSlot(int room, int device);
    // The text beside the receiver choices: a learned code and who else listens to it.
    QString CodeInfoText() const;

    bool IsOpen() const;
    bool IsLearning() const;
    // The code the two drop-down lists stand for: (number - 1) x 16 + letter index.
    int CodeFromWheels() const;

    // Fills the store's empty libraries with the built-in pictures; a library that holds
    // pictures (read from its file) is left alone.
    static void FillLibraries(TLoadSave& store);

    bool LearnBlink = false;
    bool ImageChanged = false;
    const bool IsRoom;
    bool IsDimmable = false;
    bool IsCodeWheel = false;
    std::int32_t Code = -1;
    int LearnTicks = 0;
    int SelectedPicture = -1;
    ApplyHandler OnApply;
    PictureList* Library = nullptr;
    const PictureList* UsedPictures = nullptr;

    static constexpr int kMaxLearnTicks = 400;

    TfrmRuimteAppSel& Form() { return m_form; }
    TRuimteAppSelButHandler& Buttons() { return *m_buttons; }
    // Built on the first pick: its folder tree is costly and most edits never use it.
    TImagePickerHandler& Picker();
    TIndicatorHandler& PageIndicator() { return *m_pageIndicator; }

private:
    void apply();
    void showCodeInfo();
    void showPickedPicture();
    PictureLibrary library() const;
    int m_editedRoom = -1;
    int m_editedDevice = -1;
    void closeEditor();
    void setDescriptionColor(const QColor& color);
    void fetchLibraries();

    QWidget* m_editorHost;
    QWidget* m_buttonHost;
    std::unique_ptr<TRuimteAppSelButHandler> m_buttons;
    std::unique_ptr<TIndicatorHandler> m_pageIndicator;
    std::unique_ptr<TImagePickerHandler> m_picker;
    TfrmRuimteAppSel m_form;
    QColor m_defaultDescriptionColor;
    QColor m_defaultMirrorColor;
};
