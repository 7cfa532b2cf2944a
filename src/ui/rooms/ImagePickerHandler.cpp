#include "ui/rooms/ImagePickerHandler.h"

#include "core/Language.h"
#include "ui/common/Melding.h"
#include "ui/common/Utilities.h"
#include "ui/controls/PictureBox.h"
#include "ui/controls/RoundPanel.h"
#include "ui/rooms/RuimteAppSelButHandler.h"
#include "ui/rooms/ThumbnailModel.h"
#include "core/LanguageRows.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

TImagePickerHandler::TImagePickerHandler(QWidget* editorHost, QWidget* buttonHost)
    : m_editorHost(editorHost)
{
    m_buttons = std::make_unique<TRuimteAppSelButHandler>(buttonHost);
    m_buttons->BindCancel([this] { CancelClick(); });
    m_buttons->BindOK([this] { OKClick(); });
    // Out of the list's mouse handling before a modal message opens.
    m_form.OnUnreadable = [this](const QString& file, const QString&) {
        QPointer<QWidget> panel = m_form.imagePickPanel;
        QTimer::singleShot(0, panel, [this, file] { showUnreadable(file); });
    };
    if (m_editorHost)
        m_form.imagePickPanel->setParent(m_editorHost);
    m_form.imagePickPanel->hide();
}

TImagePickerHandler::~TImagePickerHandler() = default;

void TImagePickerHandler::Pick(const TilePicture& current, PickedHandler onPicked, PictureLibrary library, int slot,
                               BuiltInHandler onBuiltIn)
{
    OnPicked = std::move(onPicked);
    OnBuiltInPicked = std::move(onBuiltIn);
    m_form.StartPick(library, slot);
    if (current.Image.isNull())
        m_form.imageSelected->Clear();
    else
        m_form.imageSelected->SetPicture(current);

    QWidget* panel = m_form.imagePickPanel;
    if (m_editorHost && panel->parentWidget() != m_editorHost)
        panel->setParent(m_editorHost);
    panel->move(0, 0);
    panel->show();
    panel->raise();
    m_buttons->ShowButtons();

    // Drives and files come and go between picks: both are listed afresh, in the folder
    // the last pick used.
    m_form.RefreshDrives();
}

bool TImagePickerHandler::IsOpen() const
{
    return !m_form.imagePickPanel->isHidden();
}

void TImagePickerHandler::close()
{
    m_form.imagePickPanel->hide();
    m_buttons->HideButtons();
    // Every pick lists its folder afresh; what is not decoded yet is not needed.
    m_form.Thumbnails()->StopDecoding();
}

void TImagePickerHandler::OKClick()
{
    close();
    // The editor shows again before the file is read.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Only what was chosen in this pick counts: the preview showed the current picture, not
    // the file of an earlier pick, so OK keeps what it showed.
    if (m_form.SelectedBuiltIn < 0 && !m_form.FileChosenInThisPick())
        return;
    if (m_form.SelectedBuiltIn >= 0) {
        const int builtIn = m_form.SelectedBuiltIn;
        if (OnBuiltInPicked)
            OnBuiltInPicked(builtIn);
        else if (OnPicked)
            OnPicked(BuiltInPictures::Picture(m_form.Library(), builtIn));
        return;
    }
    const QString file = m_form.SelectedFile;
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    const TilePicture picture = TUtilities::LoadTilePicture(file);
    if (picture.Image.isNull()) {
        showUnreadable(file);
        return;
    }
    if (OnPicked)
        OnPicked(picture);
}

void TImagePickerHandler::CancelClick()
{
    close();
}

void TImagePickerHandler::showUnreadable(const QString& file)
{
    // Row 145: "Bestand beschadigd: " / "Damaged file: ".
    ShowMeld(GetLangText(Text::Attention), GetLangText(Text::DamagedFile) + QFileInfo(file).fileName(), GetLangText(Text::OK), QString());
}
