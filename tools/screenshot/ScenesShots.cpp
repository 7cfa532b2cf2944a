// Screenshots of the scene screens: the scenes overview, the content editor of a demo scene
// and the chooser at device level with its command buttons.
#include "ScenesShots.h"

#include "app/BaseForm.h"
#include "core/LoadSave.h"
#include "ui/controls/ClickLabel.h"
#include "ui/controls/GradBtn.h"
#include "ui/controls/PictureBox.h"
#include "ui/rooms/RuimteAppButHandler.h"
#include "ui/rooms/RuimteAppUIHandler.h"
#include "ui/scenes/SceneInhoudHandler.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"

#include <QTest>

#include <cstdio>

bool ScenesShots(TMainForm& window, const ShotSaver& save, const std::function<void(int)>& settle)
{
    TRuimteUIHandler* overview = window.Overview();
    QTest::mouseClick(overview->ButtonHandler->Form().ButScene, Qt::LeftButton);
    settle(300);
    TScenesOverzichtHandler* scenes = overview->ScenesOverview.get();
    if (!scenes) {
        std::puts("the scenes button opened nothing");
        return false;
    }
    // The first demo scene holds every kind of command.
    const std::size_t shown = 0;
    settle(100);
    bool ok = save("scenes-1-overview.png");

    QTest::mouseDClick(scenes->Form.lblS[shown], Qt::LeftButton);
    settle(300);
    TSceneInhoudHandler& editor = *scenes->ContentEditor;
    ok &= save("scenes-2-content.png");

    // The second item: its room and device pages open, the LED shows its command.
    QTest::mouseClick(editor.Form.lblSA[1], Qt::LeftButton);
    QTest::mouseDClick(editor.Form.lblSA[1], Qt::LeftButton);
    settle(300);
    ok &= save("scenes-3-chooser.png");

    editor.Chooser->BackClick();
    editor.CancelClick();
    scenes->BackClick();
    settle(200);
    return ok;
}
