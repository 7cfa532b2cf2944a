#pragma once

#include "core/PictureList.h"
#include "ui/rooms/PickerForm.h"

#include <functional>
#include <memory>

class QWidget;
class TRuimteAppSelButHandler;

// The picture picker over the editor: a drive list, a folder tree and the thumbnails of the
// folder's bitmaps, JPEGs and GIFs. OK hands the chosen file, fitted to 130 x 80, to the
// opener; the folder and the chosen file are kept for the next pick.
class TImagePickerHandler {
public:
    using PickedHandler = std::function<void(const TilePicture& picture)>;

    TImagePickerHandler(QWidget* editorHost, QWidget* buttonHost);
    ~TImagePickerHandler();
    TImagePickerHandler(const TImagePickerHandler&) = delete;
    TImagePickerHandler& operator=(const TImagePickerHandler&) = delete;

    void Pick(const TilePicture& current, PickedHandler onPicked);
    void OKClick();
    void CancelClick();

    bool IsOpen() const;
    TPickerForm& Form() { return m_form; }
    TRuimteAppSelButHandler& Buttons() { return *m_buttons; }

    PickedHandler OnPicked;

private:
    void close();
    void showUnreadable(const QString& file);

    QWidget* m_editorHost;
    TPickerForm m_form;
    std::unique_ptr<TRuimteAppSelButHandler> m_buttons;
};
