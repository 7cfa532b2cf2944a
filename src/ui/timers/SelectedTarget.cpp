/*
 * Fills and colours the two panels that show the selected action's device or scene. The classes
 * make no widgets: they take pointers from the timer form, so the form has to outlive them. Names
 * and pictures are read from the store during each Show call, so a later change in the store
 * appears only at the next call. Bind gives the controls of one panel the same click and
 * double-click handlers.
 */
#include "ui/timers/SelectedTarget.h"

#include "core/LoadSave.h"
#include "ui/common/ImageFetcher.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/PictureBox.h"

namespace {

void colourLabels(std::initializer_list<TClickLabel*> labels, bool highlighted)
{
    // A new style sheet replaces the old one as a whole, so the transparent background is repeated
    // with each colour.
    const QString style = highlighted ? QStringLiteral("color: white; background: transparent;")
                                      : QStringLiteral("color: black; background: transparent;");
    for (TClickLabel* label : labels)
        label->setStyleSheet(style);
}

void bindControls(std::initializer_list<QWidget*> controls, const std::function<void()>& onClick,
                  const std::function<void()>& onDblClick)
{
    // The lambdas hold copies of the handlers, because the references end with this call. The test
    // makes an empty handler do nothing, where calling it would throw.
    const auto click = [onClick](QWidget*) {
        if (onClick)
            onClick();
    };
    const auto dblClick = [onDblClick](QWidget*) {
        if (onDblClick)
            onDblClick();
    };
    for (QWidget* control : controls) {
        // The two control types share no handler members here, so each is looked up by cast. A
        // widget of another type gets no handler.
        if (auto* label = qobject_cast<TClickLabel*>(control)) {
            label->OnClick = click;
            label->OnDblClick = dblClick;
        } else if (auto* picture = qobject_cast<TPictureBox*>(control)) {
            picture->OnClick = click;
            picture->OnDblClick = dblClick;
        }
    }
}

} // namespace

TSelectedAppUI::TSelectedAppUI(TfrmTimer& form)
    : Panel(form.selectedApp)
    , imgSI3(form.imgSI3)
    , lblSR3(form.lblSR3)
    , imgSA3(form.imgSA3)
    , lblSA3(form.lblSA3)
{
    SetHighlighted(false);
}

void TSelectedAppUI::ShowDevice(int roomIndex, int deviceIndex)
{
    const TLoadSave& store = *GetLoadSave();
    // This has to come before the lists are used: cast to size_t, an index of -1 would become a
    // huge number. Clearing all three controls keeps the previous device from staying in view.
    if (!IsDeviceTarget(roomIndex, deviceIndex)) {
        lblSR3->clear();
        lblSA3->clear();
        imgSA3->Clear();
        return;
    }
    const RoomRecord& room = store.Rooms[static_cast<std::size_t>(roomIndex)];
    const DeviceRecord& device = room.Devices[static_cast<std::size_t>(deviceIndex)];
    lblSR3->setText(room.Name);
    lblSA3->setText(device.Name);
    // Without a picture the box is emptied, or the last device's picture would stand beside the
    // new name.
    if (const TilePicture* picture = store.CustomAppImageList.Find(device.ImageIndex))
        imgSA3->SetPicture(*picture);
    else
        imgSA3->Clear();
}

void TSelectedAppUI::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    // The constructor already comes here, so the image fetcher must exist before this object is
    // made.
    TImageFetcher& pictures = *GetImageFetcher();
    imgSI3->SetPicture(highlighted ? pictures.imgSelected() : pictures.imgNotSelected());
    colourLabels({lblSR3, lblSA3}, highlighted);
}

void TSelectedAppUI::Bind(std::function<void()> onClick, std::function<void()> onDblClick)
{
    bindControls({imgSI3, lblSR3, imgSA3, lblSA3}, onClick, onDblClick);
    // Space: group mode, as a click; Enter: another device, as a double click.
    imgSI3->SetKeyboardClickable(true);
}

TSelectedSceneUI::TSelectedSceneUI(TfrmTimer& form)
    : Panel(form.SelectedScene)
    , imgS1(form.imgS1)
    , lblNr1(form.lblNr1)
    , lblS1(form.lblS1)
{
    SetHighlighted(false);
}

void TSelectedSceneUI::ShowScene(int sceneIndex)
{
    // Scenes count from 0 in the store and from 1 on screen, so index 4 shows 5.
    lblNr1->setText(QString::number(sceneIndex + 1));
    if (sceneIndex >= 0 && sceneIndex < kSceneCount)
        lblS1->setText(GetLoadSave()->Scenes[static_cast<std::size_t>(sceneIndex)].Name);
    else
        lblS1->clear();
}

void TSelectedSceneUI::SetHighlighted(bool highlighted)
{
    // Picture and text colour change together with the flag, so Highlighted tells what is on
    // screen.
    m_highlighted = highlighted;
    TImageFetcher& pictures = *GetImageFetcher();
    imgS1->SetPicture(highlighted ? pictures.imgSceneSelected() : pictures.imgSceneNotSelected());
    colourLabels({lblNr1, lblS1}, highlighted);
}

void TSelectedSceneUI::Bind(std::function<void()> onClick, std::function<void()> onDblClick)
{
    // Picture, number and name share one pair of handlers, so a click on each of them does the
    // same.
    bindControls({imgS1, lblNr1, lblS1}, onClick, onDblClick);
    imgS1->SetKeyboardClickable(true);
}
