/*
 * Runs the timer list as a whole, from opening it for a device or scene to leaving it, with
 * clicks, keys and dialogs. The list keeps its own set of items: additions and deletions reach the
 * store on OK, while an edit changes an action object shared with the store and so survives
 * leaving without OK. Line colours, counters, target panel and buttons follow the current action,
 * and while that is incomplete, clicks and keys cannot move the selection away. List indexes and
 * the ten screen lines differ once the view is scrolled, so the tests check both.
 */
#include "TimerListFixture.h"

#include "ui/timers/ProgSelMonth.h"
#include "ui/timers/ProgSetTime.h"
#include "ui/rooms/RuimteApparaat.h"
#include "ui/scenes/SceneSamenstellenUIHandler.h"
#include "ui/scenes/ScenesOverzichtHandler.h"

namespace {

// Months run from 1 to 12 and the next value stands for every month. The day value is 128 plus all
// seven week-day bits, 128 + 127.
constexpr int kEveryMonth = 13;
constexpr int kEveryDay = 255;

} // namespace

using TimerList = TimerListFixture;

TEST_F(TimerList, ADeviceWithoutActionsGetsAnEmptyActionMarkedRed)
{
    struct Case {
        const char* name;
        int room;
        bool otherActions;
        bool okEnabled;
        bool commandRed;
    };
    // OK is enabled for an empty action standing alone, but not for one beside complete actions.
    // Room 19 is a scene, so the third case has no command to choose and its last column is not
    // red.
    const Case cases[] = {
        {"only action of the list", 0, false, true, true},
        {"beside other actions", 0, true, false, true},
        {"a scene needs no command", 19, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().TimerActions.All.clear();
        if (c.otherActions) {
            add(0, 0, 5, 3, 8, 0);
            add(1, 2, 5, 3, 9, 0);
        }
        open(c.room, 1);
        const ProgAktiePtr selected = timers->List->Current;
        EXPECT_EQ(selected->RoomIndex, c.room);
        EXPECT_EQ(selected->DeviceIndex, 1);
        EXPECT_FALSE(selected->IsValid());
        // The new action may sort anywhere in the list, so its line is looked up from the
        // selection.
        const TfrmTimer::Line& l = line(selectedLine());
        EXPECT_EQ(l.LM->text(), LanguageText(50, kEnglish));
        EXPECT_EQ(l.LD->text(), LanguageText(49, kEnglish));
        EXPECT_EQ(l.LT->text(), LanguageText(55, kEnglish));
        EXPECT_EQ(l.LA->text(), c.commandRed ? QStringLiteral("<Command>") : LanguageText(58, kEnglish));
        EXPECT_TRUE(isRed(l.LM));
        EXPECT_TRUE(isRed(l.LD));
        EXPECT_TRUE(isRed(l.LT));
        EXPECT_EQ(isRed(l.LA), c.commandRed);
        // Adding, copying and scrolling would leave the incomplete action, so they are off;
        // deleting stays possible as a way out.
        EXPECT_FALSE(buttons().butToevoegen->isEnabled());
        EXPECT_FALSE(buttons().ButKopie->isEnabled());
        EXPECT_FALSE(timers->Form->LinesUp->isEnabled());
        EXPECT_FALSE(timers->Form->LinesDn->isEnabled());
        EXPECT_EQ(buttons().ButOK->isEnabled(), c.okEnabled);
        EXPECT_TRUE(buttons().ButWissen->isEnabled());
        click(buttons().ButExit);
    }
}

TEST_F(TimerList, LinesShowTheTextsInTheColoursOfTheirTarget)
{
    // 128 + 2 + 8 is Monday and Wednesday, and 8 as a command is dim level 8. The first two
    // actions belong to the device the list opens for, the third to another, which gives it the
    // other colour.
    add(0, 0, 3, 128 + 2 + 8, 7, 5, 8);
    add(0, 0, 4, 12, 21, 30, 0);
    add(1, 2, kEveryMonth, kEveryDay, 6, 0, 17);
    open(0, 0);
    EXPECT_EQ(line(0).LM->text(), QStringLiteral("March"));
    EXPECT_EQ(line(0).LD->text(), QStringLiteral("Mo We "));
    EXPECT_EQ(line(0).LT->text(), QStringLiteral("07:05"));
    EXPECT_EQ(line(0).LA->text(), QStringLiteral("dim 8"));
    EXPECT_EQ(line(0).pline->palette().color(QPalette::Window), TimerColors::kSelectedLine);
    EXPECT_EQ(line(0).LM->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(line(1).LM->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(line(2).LM->palette().color(QPalette::WindowText), TimerColors::kOtherTarget);
    EXPECT_EQ(line(3).pline->palette().color(QPalette::Window), TimerColors::kCream);
    EXPECT_TRUE(line(3).LM->text().isEmpty());
    // The labels count the actions above and below the selection: none above the first of three,
    // two below.
    EXPECT_EQ(timers->Form->lblUp->text(), QStringLiteral("0"));
    EXPECT_EQ(timers->Form->lblDown->text(), QStringLiteral("2"));
    EXPECT_FALSE(timers->Form->selectedApp->isHidden());
    EXPECT_EQ(timers->Form->lblSA3->text(), QStringLiteral("Device 0.0"));
    EXPECT_EQ(timers->Form->lblSR3->text(), QStringLiteral("Room 0"));
}

TEST_F(TimerList, OpeningForATargetNearTheEndShowsTheLastTenLines)
{
    for (int i = 0; i < 20; ++i)
        add(0, 0, 1 + i % 12, 1, i, 0, 17, i);
    for (int i = 0; i < 5; ++i)
        add(1, 1, 2, 1, i, 0, 17, 20 + i);
    open(1, 1);
    EXPECT_EQ(selectedIndex(), 20);
    EXPECT_EQ(timers->TopIndex(), 15);
    EXPECT_EQ(selectedLine(), 5);
    EXPECT_EQ(timers->Form->lblUp->text(), QStringLiteral("20"));
    EXPECT_EQ(timers->Form->lblDown->text(), QStringLiteral("4"));
}

TEST_F(TimerList, ASceneListShowsTheScenePanelWithItsNumber)
{
    // A scene is stored as room index 17 plus its place in Scenes, so 21 is Scenes[4], shown as
    // number 5.
    add(21, 0, 6, 1, 20, 0, 18);
    open(21, 0);
    EXPECT_TRUE(timers->Form->selectedApp->isHidden());
    EXPECT_FALSE(timers->Form->SelectedScene->isHidden());
    EXPECT_EQ(timers->Form->lblNr1->text(), QStringLiteral("5"));
    EXPECT_EQ(line(0).LA->text(), LanguageText(58, kEnglish));
}

// Forty actions of one device, ordered by their minute.
class TimerListView : public TimerListFixture {
protected:
    void SetUp() override
    {
        TimerListFixture::SetUp();
        // Minute and creation time rise together, so an action's list index equals its minute.
        for (int i = 0; i < 40; ++i)
            add(0, 0, kEveryMonth, kEveryDay, 10, i, 17, i * 0.001);
        open(0, 0);
    }
    // Shows the list from `top` with the action at `selected` selected.
    void showAt(int top, int selected)
    {
        timers->List->Select(timers->List->GetItem(selected));
        // Tops up to 30 still fill ten lines with forty actions. A failed ASSERT below leaves this
        // helper, not the test that called it.
        timers->ShowLines(top);
        ASSERT_EQ(timers->TopIndex(), top);
    }
    // What a dialog does: the selected action gets a key `by` places further (or back).
    void move(int by)
    {
        ProgAktie& a = *timers->List->Current;
        const int target = selectedIndex() + by;
        a.Minute = target;
        // The target minute is already taken, so half a creation step decides the order. From
        // index 12 by 5, minute 17 with 46000.0175 sorts behind the old 46000.017; as the moved
        // action has left its own place, it ends at index 17. Going up, the half step is taken off
        // so that it sorts in front.
        a.Created = 46000 + target * 0.001 + (by > 0 ? 0.0005 : -0.0005);
        // With -1 no top is prescribed: the list is sorted again and the handler works out the
        // view itself.
        timers->ShowLines(-1);
    }
};

TEST_F(TimerListView, AfterAnEditTheViewFollowsTheActionAsFarAsNeeded)
{
    struct Case {
        const char* name;
        int top, selected, by;
        int newTop;
    };
    const Case cases[] = {
        {"down 5 from line 3", 10, 12, 5, 15},
        {"down 10 stops at the end", 25, 27, 10, 30},
        {"up 4 stays on the page", 10, 15, -4, 10},
        {"up 9 above line 1 becomes line 1", 10, 15, -9, 6},
        {"up 12 moves the view up 12", 20, 25, -12, 8},
        {"line 1 down 3", 10, 10, 3, 13},
        {"line 1 up 12", 20, 20, -12, 8},
        {"line 1 up 3", 20, 20, -3, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showAt(c.top, c.selected);
        move(c.by);
        EXPECT_EQ(selectedIndex(), c.selected + c.by);
        EXPECT_EQ(timers->TopIndex(), c.newTop);
        EXPECT_GE(selectedLine(), 0);
        EXPECT_LT(selectedLine(), 10);
        // Put the list back in minute order for the next case.
        timers->List->Current->Minute = c.selected;
        timers->List->Current->Created = 46000 + c.selected * 0.001;
        timers->List->Resort();
    }
}

TEST_F(TimerListView, ScrollingMovesTheSelectionAndTheViewOnlyAtItsEdges)
{
    struct Case {
        const char* name;
        int top, selected;
        bool down;
        int newTop, newSelected;
    };
    // A page starting at 10 ends at index 19, so going down from there moves the selection to 20
    // and the top to 11. At 39 and at 0 there is nowhere to go and neither value changes.
    const Case cases[] = {
        {"down inside the page", 10, 12, true, 10, 13},
        {"down from line 10", 10, 19, true, 11, 20},
        {"down at the end", 30, 39, true, 30, 39},
        {"up from line 1", 10, 10, false, 9, 9},
        {"up at the start", 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        showAt(c.top, c.selected);
        // The list hangs its key function on the host window, so a key press is simulated by
        // calling that function.
        window.ArrowKeyHandler(c.down ? TTimerHandler::kKeyDown : TTimerHandler::kKeyUp);
        EXPECT_EQ(selectedIndex(), c.newSelected);
        EXPECT_EQ(timers->TopIndex(), c.newTop);
    }
    showAt(10, 12);
    click(timers->Form->LinesDn);
    EXPECT_EQ(selectedIndex(), 13);
    click(timers->Form->LinesUp);
    click(timers->Form->LinesUp);
    EXPECT_EQ(selectedIndex(), 11);
}

TEST_F(TimerList, AnIncompleteActionCannotBeLeftByClicksKeysOrButtons)
{
    add(0, 0, 5, 3, 8, 0);
    add(0, 0, 6, 3, 8, 0);
    open(0, 0);
    click(buttons().ButKopie);
    ProgAktiePtr copy = timers->List->Current;
    copy->Month = 0; // the copy lost its month: incomplete now
    timers->ShowLines(-1);
    timers->UpdateButtons();

    // Month 0 may sort the copy to another place, so the line numbers are worked out from the
    // selection.
    const int selected = selectedIndex();
    const int other = selected == 0 ? 1 : 0;
    click(line(other).LM);
    EXPECT_TRUE(timers->SelectionRefused);
    EXPECT_EQ(timers->List->Current, copy);

    // The double click after a refused click opens nothing.
    NextModal anyDialog([](QWidget* d) { static_cast<QDialog*>(d)->reject(); }, 300);
    // A dialog would run its own loop inside this call, where the helper would answer it.
    timers->ColumnDblClick(other, PlineClass::Month);
    EXPECT_FALSE(anyDialog.Answered());

    window.ArrowKeyHandler(TTimerHandler::kKeyDown);
    click(timers->Form->LinesDn);
    click(buttons().butToevoegen);
    EXPECT_EQ(timers->List->Current, copy);
    EXPECT_EQ(timers->List->Items.size(), 3u);
    EXPECT_FALSE(buttons().ButOK->isEnabled());

    // Clicking its own line clears the refusal.
    click(line(selectedLine()).LT);
    EXPECT_FALSE(timers->SelectionRefused);
}

TEST_F(TimerList, ALineClickSelectsWithoutScrollingAndTheTargetPanelFollows)
{
    add(0, 0, 5, 3, 8, 0);
    add(1, 2, 5, 3, 8, 0);
    open(0, 0);
    click(line(1).LD);
    EXPECT_EQ(selectedIndex(), 1);
    EXPECT_EQ(timers->TopIndex(), 0);
    EXPECT_EQ(timers->Form->lblSA3->text(), QStringLiteral("Device 1.2"));
    EXPECT_EQ(timers->List->RoomIndex, 1);
    EXPECT_EQ(timers->List->DeviceIndex, 2);
    EXPECT_EQ(line(0).LM->palette().color(QPalette::WindowText), TimerColors::kOtherTarget);
    click(line(5).LD); // no action there
    EXPECT_EQ(selectedIndex(), 1);
}

TEST_F(TimerList, GroupJumpsGoFromTargetToTargetAndStopAtBothEnds)
{
    // Sorted by target, device 0.0 has the indexes 0 to 2, device 0.1 has 3 to 5 and device 1.0
    // has 6 to 8.
    for (int i = 0; i < 3; ++i) {
        add(0, 0, 1, 1, i, 0, 17, i);
        add(0, 1, 1, 1, i, 0, 17, 3 + i);
        add(1, 0, 1, 1, i, 0, 17, 6 + i);
    }
    open(0, 0);
    // A click on the device panel starts group mode, in which the keys jump between targets.
    click(timers->Form->lblSA3);
    EXPECT_TRUE(timers->GroupMode);

    window.ArrowKeyHandler(TTimerHandler::kKeyUp);
    EXPECT_EQ(selectedIndex(), 0);
    EXPECT_TRUE(timers->GroupMode);

    window.ArrowKeyHandler(TTimerHandler::kKeyDown);
    EXPECT_EQ(selectedIndex(), 3);
    EXPECT_EQ(timers->TopIndex(), 0); // as near line 1 as the end allows
    EXPECT_TRUE(timers->GroupMode);
    window.ArrowKeyHandler(TTimerHandler::kKeyDown);
    EXPECT_EQ(selectedIndex(), 6);
    // Device 1.0 is the last target, so the selection stays put and group mode stays on.
    window.ArrowKeyHandler(TTimerHandler::kKeyDown);
    EXPECT_EQ(selectedIndex(), 6);
    EXPECT_TRUE(timers->GroupMode);

    // Up lands on the nearest action of the target above.
    window.ArrowKeyHandler(TTimerHandler::kKeyUp);
    // Downwards the jump goes to the first action of a target, upwards to the last, so 6 leads to
    // 5 and not to 3.
    EXPECT_EQ(selectedIndex(), 5);

    // A line click leaves group mode; the keys scroll again.
    click(line(1).LM);
    EXPECT_FALSE(timers->GroupMode);
    window.ArrowKeyHandler(TTimerHandler::kKeyDown);
    EXPECT_EQ(selectedIndex(), 2);
}

TEST_F(TimerList, AddingAndCopyingStopAtThreeHundredActions)
{
    // 299 is the last count that still takes one more. With 300 the copy button is disabled and
    // the click changes nothing, so both cases end at 300.
    for (int count : {299, 300}) {
        SCOPED_TRACE(count);
        store().TimerActions.All.clear();
        for (int i = 0; i < count; ++i)
            add(i % 2, i % 3, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 17, i);
        open(0, 0);
        EXPECT_EQ(buttons().butToevoegen->isEnabled(), count < 300);
        EXPECT_EQ(buttons().ButKopie->isEnabled(), count < 300);
        click(buttons().ButKopie);
        EXPECT_EQ(timers->List->Items.size(), 300u);
        EXPECT_FALSE(buttons().butToevoegen->isEnabled());
        EXPECT_FALSE(buttons().ButKopie->isEnabled());
        click(buttons().ButExit);
    }
}

TEST_F(TimerList, ACopyOfARandomActionAtOneHundredRandomIsNotRandom)
{
    // add() returns the object it put in the store, so a flag set on the result counts for the
    // list.
    for (int i = 0; i < 100; ++i)
        add(1, 0, 1 + i % 12, 1 + i % 28, i % 24, 0, 17, i)->IsRandom = 1;
    ProgAktiePtr mine = add(0, 0, 5, 5, 5, 5, 17, 200);
    open(1, 0);
    ASSERT_TRUE(timers->List->Current->IsRandom);
    // The copied action is random itself, but a 101st random one is not allowed: the copy loses
    // the flag and the count stays at 100.
    click(buttons().ButKopie);
    EXPECT_NE(timers->List->Current->IsRandom, 1);
    EXPECT_EQ(timers->List->CountRandom(), 100);
    EXPECT_FALSE(timers->RandomAllowed());
    EXPECT_EQ(mine->IsRandom, 0);
}

TEST_F(TimerList, DeletingTheOnlyActionLeavesAnEmptyOneAndOkCommitsTheDeletion)
{
    ProgAktiePtr only = add(0, 2, 5, 3, 8, 0);
    open(0, 2);
    click(buttons().ButWissen);
    // The list does not stay empty: a fresh incomplete action for the same device takes the place
    // of the deleted one.
    ASSERT_EQ(timers->List->Items.size(), 1u);
    EXPECT_NE(timers->List->Current, only);
    EXPECT_EQ(timers->List->Current->RoomIndex, 0);
    EXPECT_EQ(timers->List->Current->DeviceIndex, 2);
    EXPECT_TRUE(buttons().ButOK->isEnabled());
    // OK stores the deletion and leaves the empty action out, then closes the list and takes its
    // key function off the window.
    click(buttons().ButOK);
    EXPECT_TRUE(store().TimerActions.All.empty());
    EXPECT_TRUE(timers->Form->pnlTimer->isHidden());
    EXPECT_TRUE(timers->Form->selectedApp->isHidden());
    EXPECT_FALSE(window.ArrowKeyHandler);
}

TEST_F(TimerList, DeletingSelectsTheNextActionOfTheSameTargetOrTheOneAbove)
{
    ProgAktiePtr a = add(0, 0, 1, 1, 8, 0, 17, 1);
    ProgAktiePtr b = add(0, 0, 2, 1, 8, 0, 17, 2);
    ProgAktiePtr c = add(0, 1, 1, 1, 8, 0, 17, 3);
    open(0, 0);
    // The first deletion goes to the next action of device 0.0. After the second that device has
    // none left, so the selection passes to device 0.1 and the target panel with it.
    click(buttons().ButWissen);
    EXPECT_EQ(timers->List->Current, b);
    click(buttons().ButWissen);
    EXPECT_EQ(timers->List->Current, c);
    EXPECT_EQ(timers->Form->lblSA3->text(), QStringLiteral("Device 0.1"));
    click(buttons().ButExit);
    EXPECT_EQ(store().TimerActions.All.size(), 3u); // nothing committed
}

TEST_F(TimerList, TerugKeepsAnEditedMonthAndDropsAdditionsAndDeletions)
{
    ProgAktiePtr first = add(0, 0, 5, 3, 8, 0);
    ProgAktiePtr second = add(0, 0, 6, 3, 9, 0);
    ProgAktiePtr third = add(1, 0, 6, 3, 9, 0);
    open(0, 0);

    // The dialog runs its own event loop inside the double click, so the answer has to be set up
    // beforehand.
    NextModal month([](QWidget* d) {
        auto* dialog = qobject_cast<TFormMaand*>(d);
        ASSERT_NE(dialog, nullptr);
        click(dialog->MonthButtons[8]);
        click(dialog->ButOK);
    });
    click(line(0).LM);
    doubleClick(line(0).LM);
    ASSERT_TRUE(month.Answered());
    // Button 8 is month 9. September sorts behind the June action, so the edited line is found
    // through the selection.
    EXPECT_EQ(first->Month, 9);
    EXPECT_EQ(line(selectedLine()).LM->text(), QStringLiteral("September"));

    click(buttons().butToevoegen);
    EXPECT_EQ(timers->List->Items.size(), 4u);
    click(line(0).LM); // refused: the new action is incomplete
    click(buttons().ButWissen); // deletes the new one
    click(line(2).LM);
    click(buttons().ButWissen);
    EXPECT_EQ(timers->List->Items.size(), 2u);
    click(buttons().ButExit);

    // The store still has its three action objects in their old order, as the new one and the
    // deletion were dropped. The month edit is there because the dialog's result went into the
    // object itself, which list and store share.
    ASSERT_EQ(store().TimerActions.All.size(), 3u);
    EXPECT_EQ(store().TimerActions.All[0].Aktie, first);
    EXPECT_EQ(store().TimerActions.All[1].Aktie, second);
    EXPECT_EQ(store().TimerActions.All[2].Aktie, third);
    EXPECT_EQ(first->Month, 9);
}

TEST_F(TimerList, OkAddsOnlyCompleteNewActions)
{
    add(0, 0, 5, 3, 8, 0);
    open(0, 0);
    click(buttons().ButKopie);
    ProgAktiePtr copy = timers->List->Current;
    click(buttons().ButOK);
    ASSERT_EQ(store().TimerActions.All.size(), 2u);
    // The pointers are equal, so OK puts the copied object itself in the store, behind the
    // existing one.
    EXPECT_EQ(store().TimerActions.All[1].Aktie, copy);
}

TEST_F(TimerList, ATimeEditThroughItsDialogResortsAndRedraws)
{
    add(0, 0, kEveryMonth, kEveryDay, 6, 0, 17, 1);
    add(0, 0, kEveryMonth, kEveryDay, 7, 0, 17, 2);
    open(0, 0);
    NextModal time([](QWidget* d) {
        auto* dialog = qobject_cast<TFormTijd*>(d);
        ASSERT_NE(dialog, nullptr);
        // Daylight comes first to bring the offset field into use. 15 before sunset is coded as
        // 180 - 15 = 165, and hour 24 marks that there is no clock time.
        click(dialog->ButDaglicht);
        dialog->EdZonOffset->setText(QStringLiteral("15"));
        click(dialog->ButVoor);
        click(dialog->ButZonOnder);
        click(dialog->ButOK);
    });
    doubleClick(line(0).LT);
    ASSERT_TRUE(time.Answered());
    const ProgAktie& edited = *timers->List->Current;
    EXPECT_EQ(edited.SunOffset, 165);
    EXPECT_EQ(edited.Hour, 24);
    // Without a clock time it sorts after 07:00; its line shows the sun text.
    EXPECT_EQ(line(selectedLine()).LT->text(), QStringLiteral("15") + LanguageText(53, kEnglish));
}

TEST_F(TimerList, TheCommandColumnOpensOnlyForDevices)
{
    add(0, 1, 5, 3, 8, 0, 0);
    add(18, 0, 5, 3, 8, 0, 18);
    open(0, 1);
    // Starts as true so that the check further down fails unless the dialog was really read.
    bool dimControls = true;
    NextModal command([&](QWidget* d) {
        auto* dialog = qobject_cast<TTimerDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        dimControls = dialog->findChild<TGradBtn*>(QStringLiteral("ButDimmer"))->isEnabled();
        click(dialog->findChild<TGradBtn*>(QStringLiteral("ButOn")));
        click(dialog->ButOK);
    });
    doubleClick(line(0).LA);
    ASSERT_TRUE(command.Answered());
    EXPECT_FALSE(dimControls); // device 0.1 is not dimmable
    EXPECT_EQ(timers->List->Current->Command, 17);

    click(line(1).LA);
    ASSERT_TRUE(timers->List->Current->IsScene());
    NextModal none([](QWidget* d) { static_cast<QDialog*>(d)->reject(); }, 300);
    // For a scene the command column opens nothing, so the rejecting helper must stay unanswered.
    timers->ColumnDblClick(1, PlineClass::Action);
    EXPECT_FALSE(none.Answered());
}

TEST_F(TimerList, AnotherDeviceFromTheChooserKeepsTheListTargetForNewActions)
{
    add(0, 0, 5, 3, 8, 0);
    open(0, 0);
    // The hook takes the place of the chooser on screen: it gets the current target and a function
    // to call with the new one.
    timers->ChooseDevice = [](int room, int device, std::function<void(int, int)> chosen) {
        EXPECT_EQ(room, 0);
        EXPECT_EQ(device, 0);
        chosen(1, 2);
    };
    doubleClick(timers->Form->imgSA3);
    EXPECT_EQ(timers->List->Current->RoomIndex, 1);
    EXPECT_EQ(timers->List->Current->DeviceIndex, 2);
    EXPECT_EQ(timers->Form->lblSA3->text(), QStringLiteral("Device 1.2"));
    // The chooser changed the one action, not the target of the list, so a new action is for
    // device 0.0 again. A line click, by contrast, moves the list target too.
    click(buttons().butToevoegen);
    EXPECT_EQ(timers->List->Current->RoomIndex, 0);
    EXPECT_EQ(timers->List->Current->DeviceIndex, 0);
}

TEST_F(TimerList, AnotherDeviceThatCannotDimTurnsADimActionBackToNotChosen)
{
    // Device 0 of each room dims, the others switch only.
    struct Case {
        int room, device, command, expected;
    };
    const Case cases[] = {
        {1, 2, 5, kCommandNotChosen}, // dim 5 on a switch: chosen again
        {1, 0, 5, 5},                 // another dimmer keeps the level
        {1, 2, 17, 17},               // on and off fit every receiver
        {1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        store().TimerActions.All.clear();
        add(0, 0, 5, 3, 8, 0, c.command);
        open(0, 0);
        timers->ChooseDevice = [&c](int, int, std::function<void(int, int)> chosen) { chosen(c.room, c.device); };
        doubleClick(timers->Form->imgSA3);
        EXPECT_EQ(timers->List->Current->Command, c.expected) << c.command << " to device " << c.device;
        if (c.expected == kCommandNotChosen) {
            // Incomplete now: shown red and not to be sent until chosen again.
            EXPECT_FALSE(timers->List->Current->IsValid());
            EXPECT_TRUE(isRed(line(selectedLine()).LA));
        }
        // Leaves the list so that the next case opens it on a newly filled store.
        timers->TerugClick();
    }
}

TEST_F(TimerList, TheCountersFollowEveryNewSelection)
{
    for (int i = 0; i < 5; ++i)
        add(0, 0, 5, 3, 8 + i, 0);
    open(0, 0);
    for (int l : {3, 1, 4, 0}) {
        click(line(l).LD);
        EXPECT_EQ(timers->Form->lblUp->text(), QString::number(l));
        EXPECT_EQ(timers->Form->lblDown->text(), QString::number(4 - l));
    }
}

TEST_F(TimerList, AnotherSceneFromTheScenesOverview)
{
    add(18, 0, 5, 3, 8, 0, 18);
    open(18, 0);
    // The hook works with places in Scenes, the action with room indexes 17 higher: 18 is passed
    // as 1, and the chosen 3 comes back as 20, shown as number 4.
    timers->ChooseScene = [](int scene, std::function<void(int)> chosen) {
        EXPECT_EQ(scene, 1);
        chosen(3);
    };
    doubleClick(timers->Form->lblS1);
    EXPECT_EQ(timers->List->Current->RoomIndex, 20);
    EXPECT_EQ(timers->Form->lblNr1->text(), QStringLiteral("4"));
    EXPECT_EQ(timers->Form->lblS1->text(), QStringLiteral("Scene 4"));
}

TEST_F(TimerList, ADoubleClickOnTheDevicePanelOpensTheTargetChooserInTimerMode)
{
    add(0, 0, 5, 3, 8, 0);
    open(0, 0);
    doubleClick(timers->Form->lblSA3);
    TSceneRuimteUIHandler* chooser = timers->DeviceChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->IsShown());
    EXPECT_EQ(chooser->ChooserForm().Ruimtes.Title->text(), LanguageText(68, kEnglish));
    EXPECT_EQ(chooser->ChooserForm().Apparaten.Title->text(), LanguageText(69, kEnglish));

    // The list under the chooser does not take the keys.
    window.ArrowKeyHandler(TTimerHandler::kKeyDown);
    EXPECT_EQ(selectedIndex(), 0);

    // The picture indexes are the room and device indexes that the action holds after OK.
    click(chooser->ChooserForm().Ruimtes.Pictures[1]);
    click(chooser->ChooserForm().Apparaten.Pictures[2]);
    chooser->OKClick();
    EXPECT_FALSE(chooser->IsShown());
    EXPECT_EQ(timers->List->Current->RoomIndex, 1);
    EXPECT_EQ(timers->List->Current->DeviceIndex, 2);
    EXPECT_EQ(timers->Form->lblSA3->text(), QStringLiteral("Device 1.2"));
}

TEST_F(TimerList, TheScenesOverviewOpensItsOwnListForTheSelectedScene)
{
    // One item makes the scene non-empty. It is Scenes[4], which the timer action knows as room
    // 21.
    store().Scenes[4].Items[0] = SceneItem{0, 1, 17};
    add(21, 0, 6, 1, 20, 0, 18);
    TScenesOverzichtHandler scenes(window.mainPanel, window.buttonPanel, false);
    window.show();
    scenes.ShowScenes(0);
    click(scenes.Tiles[4]->imgS);
    scenes.TimerClick();
    ASSERT_NE(scenes.TimerList, nullptr);
    ASSERT_TRUE(scenes.TimerList->IsOpen());
    EXPECT_EQ(scenes.TimerList->List->Current->RoomIndex, 21);
    EXPECT_FALSE(scenes.TimerList->Form->SelectedScene->isHidden());
    EXPECT_EQ(scenes.TimerList->Form->lblNr1->text(), QStringLiteral("5"));

    // Another scene through the scenes overview in choose mode: empty scenes cannot be picked.
    doubleClick(scenes.TimerList->Form->lblS1);
    TScenesOverzichtHandler* chooser = scenes.TimerList->SceneChooser();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->IsShown());
    EXPECT_EQ(chooser->Selected, 4);
    click(chooser->Tiles[7]->imgS); // empty
    EXPECT_EQ(chooser->Selected, 4);
    // The item is added while the chooser is open, so the next click is judged by the store as it
    // is now. Tile 7 then gives room 17 + 7 = 24 and number 8.
    store().Scenes[7].Items[0] = SceneItem{1, 0, 0};
    click(chooser->Tiles[7]->imgS);
    chooser->OKClick();
    EXPECT_EQ(scenes.TimerList->List->Current->RoomIndex, 24);
    EXPECT_EQ(scenes.TimerList->Form->lblNr1->text(), QStringLiteral("8"));
}
