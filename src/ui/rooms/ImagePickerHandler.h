#pragma once

#include "core/PictureList.h"
#include "ui/rooms/PickerForm.h"

#include <functional>
#include <memory>

class QWidget;
class TRuimteAppSelButHandler;

// The picture picker over the editor: a drive list, a folder tree and the thumbnails of the
// folder's pictures. OK hands the chosen file, fitted to 130 x 80, to the opener; the folder
// and the chosen file are kept for the next pick. The drive list's first entry lists the
// library's built-in pictures instead, so that a replaced one can be brought back.
class TImagePickerHandler {
public:
    using PickedHandler = std::function<void(const TilePicture& picture)>;
    // A built-in picture was chosen: which one.
    using BuiltInHandler = std::function<void(int builtInSlot)>;

    TImagePickerHandler(QWidget* editorHost, QWidget* buttonHost);
    ~TImagePickerHandler();
    TImagePickerHandler(const TImagePickerHandler&) = delete;
    TImagePickerHandler& operator=(const TImagePickerHandler&) = delete;

    // For place `slot` of `library` (-1: none in particular).
    void Pick(const TilePicture& current, PickedHandler onPicked, PictureLibrary library = PictureLibrary::Rooms,
              int slot = -1, BuiltInHandler onBuiltIn = {});
    void OKClick();
    void CancelClick();

    bool IsOpen() const;
    TPickerForm& Form() { return m_form; }
    TRuimteAppSelButHandler& Buttons() { return *m_buttons; }

    PickedHandler OnPicked;
    BuiltInHandler OnBuiltInPicked;

private:
    void close();
    void showUnreadable(const QString& file);

    QWidget* m_editorHost;
    TPickerForm m_form;
    std::unique_ptr<TRuimteAppSelButHandler> m_buttons;
};
