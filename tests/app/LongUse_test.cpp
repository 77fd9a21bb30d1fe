// A long, seeded, random run of what a user does with the main window, checked after every step
// against a small model of the rules: popups, menu check marks, ring looks, option banks.
//
// MODEL_SEED (first seed), MODEL_RUNS and MODEL_STEPS (steps of all runs together) steer the run.
// A failing run prints its seed and the shortest list of steps that still fails.
#include "app/MainForm.h"
#include "support/ControlsTestSeam.h"
#include "controls/SetupCtrls.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"
#include "framework/kernel/WinControl.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/RadioGroup.h"
#include "support/TestMain.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int Circles = 3;
// Used both in reports and to find the entries under "&Settings", so each string has to equal its
// menu caption to the letter, ampersands included. The index is the circle's number throughout the
// run.
const char* const Titles[Circles] = {"USB && CPU Ty&pe", "&mPCIe / mSATA", "&Wireless Disable"};

// What the user does. Every step that touches a popup first moves the pointer onto the part it uses.
enum class Act {
    PointOnCircle,  // target: circle
    PointIntoPopup, // target: popup, argument: spot (memo, status bar, heading)
    PointOnBoard,   // a spot of the photograph away from the circles
    PointAway,      // off every window
    ClickCircle,    // target: circle
    MenuEntry,      // target: circle whose entry under "&Settings" is clicked
    Previous,       // target: popup
    Next,
    Done,
    CloseBox,
    SelectRadio,    // target: radio group 0..3 (USB, stack, slot 1, slot 2), argument: item
    ToggleCheck,    // argument: slot 1..4
    PressBank,      // target: bank 0..2, argument: mouse button 0..2 (left, right, middle)
    HelpEntry,      // "How to use this program"
    TechEntry,      // "Technical support"
    HelpStart,      // the help window's "Start" button
    CloseHelp,
    CloseTech,
    CloseMain,      // the main window's close box; only as the last step
};

// Target and argument mean what the comment beside each Act says. They are used as array indices
// without a check, so an action built by hand has to keep to those ranges.
struct Action {
    Act act;
    int target = 0;
    int argument = 0;
};

std::string Describe(const Action& a)
{
    static const char* const groups[] = {"USB Lane", "PCIe/104 Stack", "Slot #1", "Slot #2"};
    static const char* const banks[] = {"USB and CPU type", "mPCIe/mSATA", "wireless"};
    static const char* const buttons[] = {"left", "right", "middle"};
    static const char* const spots[] = {"memo", "status bar", "heading"};
    // Target is a circle only for some acts, and a radio group can be 3, one past the last title.
    // The range test lets the title be worked out before the act is known.
    const std::string title = a.target >= 0 && a.target < Circles ? Titles[a.target] : "";
    switch (a.act) {
    case Act::PointOnCircle: return "pointer onto circle " + title;
    case Act::PointIntoPopup: return "pointer into the " + std::string(spots[a.argument]) + " of popup " + title;
    case Act::PointOnBoard: return "pointer onto the photograph away from the circles";
    case Act::PointAway: return "pointer off every window";
    case Act::ClickCircle: return "click on circle " + title;
    case Act::MenuEntry: return "click on menu entry " + title;
    case Act::Previous: return "\"Previous\" in popup " + title;
    case Act::Next: return "\"Next\" in popup " + title;
    case Act::Done: return "\"Done\" in popup " + title;
    case Act::CloseBox: return "close box of popup " + title;
    case Act::SelectRadio: return std::string("select item ") + std::to_string(a.argument) + " of " + groups[a.target];
    case Act::ToggleCheck: return "toggle check box Slot " + std::to_string(a.argument);
    case Act::PressBank: return std::string(buttons[a.argument]) + " press on the " + banks[a.target] + " bank";
    case Act::HelpEntry: return "Help > How to use this program";
    case Act::TechEntry: return "Help > Technical support";
    case Act::HelpStart: return "\"Start\" in the help window";
    case Act::CloseHelp: return "close box of the help window";
    case Act::CloseTech: return "close box of the technical-support window";
    case Act::CloseMain: return "close box of the main window";
    }
    return "?";
}

// Where the pointer is, as the rules see it.
struct Region {
    // Index tells circles and popups apart and stays 0 for the other kinds. That way the
    // comparison sees a move from circle 0 to circle 1 as a change, but two points on the bare
    // main window as the same place.
    enum Kind { Away, Main, Circle, Popup, Ambiguous } kind = Away;
    int index = 0;
    bool operator==(const Region&) const = default;
};

// The geometry the run takes from the program: where things are on the screen, never their state.
class TLayout {
public:
    virtual ~TLayout() = default;
    virtual TRect MainRect() const = 0;
    virtual TRect CircleRect(int circle) const = 0;
    // Empty while the popup does not exist.
    virtual TRect PopupRect(int circle) const = 0;
};

// The rules of the circles, their popups and the options, written from their description alone.
class TModel {
public:
    // Pinned is not cleared when a popup closes, only when the next opening by pointer begins. It
    // therefore means something only together with shown, which is why Checked tests both.
    struct Popup {
        bool shown = false;
        bool pinned = false;
        bool closeOnLeave = false;
        bool lit = false;
    };

    // Keeps a reference only, so the layout has to outlive the model. Where both are local
    // variables the program is declared first and so destroyed last.
    explicit TModel(const TLayout& layout) : FLayout(layout) {}

    Popup popups[Circles];
    int usb = 0, stack = 0, mode[2] = {0, 0};
    bool wireless[4] = {true, true, true, true};
    bool help = true; // the help window shows itself once at start
    bool tech = false;
    bool closed = false;
    Region pointer;
    // Starts at the same far point where TProgram puts the pretended pointer, so both sides begin
    // with the pointer away from every window.
    TPoint pointerAt{-1000, -1000};

    bool Checked(int h) const { return popups[h].shown && popups[h].pinned; }
    // The first two banks have one digit per option. Lane 1 with stack 0 reads "10"; the mode bank
    // counts the other way round, so slot 1 on mSATA and slot 2 on mPCIe read "01".
    std::string UsbBank() const { return {char('0' + usb), char('0' + stack)}; }
    std::string ModeBank() const { return {char('1' - mode[0]), char('1' - mode[1])}; }
    std::string WirelessBank() const
    {
        std::string bank;
        // A ticked box is a 0: with only slot 3 unticked the bank reads "0010".
        for (bool ticked : wireless)
            bank += ticked ? '0' : '1';
        return bank;
    }

    Region RegionAt(TPoint p) const
    {
        int found = -1, count = 0;
        // Popups come before the main window because they lie above it and may hide a circle. All
        // three are looked at even after a hit, since two overlapping popups leave it open which
        // one has the pointer.
        for (int h = 0; h < Circles; ++h)
            if (popups[h].shown && FLayout.PopupRect(h).Contains(p)) {
                found = h;
                ++count;
            }
        if (count > 1)
            return {Region::Ambiguous, 0};
        if (count == 1)
            return {Region::Popup, found};
        if (!FLayout.MainRect().Contains(p))
            return {Region::Away, 0};
        for (int h = 0; h < Circles; ++h)
            if (FLayout.CircleRect(h).Contains(p))
                return {Region::Circle, h};
        return {Region::Main, 0};
    }

    // The pointer moves to p, or the windows around a resting pointer change: leave, then enter.
    void PointerAt(TPoint p)
    {
        // Stored before the leave rules run, because they ask whether the new position lies inside
        // a popup.
        pointerAt = p;
        const Region to = RegionAt(p);
        const Region from = pointer;
        pointer = to;
        // Nothing happens while the region stays the same, so calling this again with a resting
        // pointer has an effect only if a window appeared or vanished there. When a popup closes
        // over a circle, for example, that circle is entered.
        if (from == to)
            return;
        if (from.kind == Region::Circle)
            LeaveCircle(from.index);
        else if (from.kind == Region::Popup)
            LeavePopup(from.index);
        if (to.kind == Region::Circle)
            EnterCircle(to.index);
    }

    void ClickCircle(int h) { Pin(h); }
    void MenuEntry(int h)
    {
        if (Checked(h))
            Close(h);
        else
            OpenPinned(h);
    }
    // Adding Circles before the remainder keeps the index from turning negative: from 0 with delta
    // -1 it is 2 % 3 = 2, from 2 with delta 1 it is 6 % 3 = 0.
    void Step(int h, int delta)
    {
        Close(h);
        OpenPinned((h + delta + Circles) % Circles);
    }
    void Close(int h)
    {
        Popup& p = popups[h];
        p.shown = false;
        p.closeOnLeave = false;
        p.lit = false;
    }
    void HelpStart()
    {
        help = false;
        OpenPinned(0);
    }

    void SelectUsb(int index) { usb = index; }
    void SelectStack(int index)
    {
        // Choosing the current value applies no rule. Without this, a repeated choice could open a
        // popup in the model although nothing changed.
        if (stack == index)
            return;
        stack = index;
        if (index == 0)
            ForceMPCIeSlots();
    }
    void SelectMode(int slot, int index)
    {
        if (mode[slot] == index)
            return;
        // The slot is set before the stack is forced, so both changes belong to one choice. Going
        // back to item 0 leaves the stack type as it is.
        mode[slot] = index;
        if (index != 0)
            ForceType2Stack();
    }
    void Toggle(int slot) { wireless[slot - 1] = !wireless[slot - 1]; }
    void PressBank(int bank, int button)
    {
        // Only the left button acts on a bank.
        if (button != 0)
            return;
        // With a Type 2 stack this press returns both slots to mPCIe, while the lane and the stack
        // type stay as they are. With Type 1 it changes nothing.
        if (bank == 0 && stack == 1)
            ForceMPCIeSlots();
        if (bank == 1) {
            // The press flips both slots. Starting from 0 and 1 they become 1 and 0, and the slot
            // that is now on mSATA requires the Type 2 stack.
            const int slot1 = 1 - mode[0], slot2 = 1 - mode[1];
            SelectMode(0, slot1);
            SelectMode(1, slot2);
            if (mode[0] != 0 || mode[1] != 0)
                ForceType2Stack();
        }
    }

private:
    void EnterCircle(int h)
    {
        Popup& p = popups[h];
        // An already lit circle is left alone, so pointing at one whose popup is pinned does not
        // unpin it. A popup opened from here starts unpinned, which also removes a pin left over
        // from its last showing.
        if (p.lit)
            return;
        p.lit = true;
        if (!p.shown) {
            p.shown = true;
            p.pinned = false;
        }
    }
    void LeaveCircle(int h)
    {
        Popup& p = popups[h];
        // A pinned popup stays open when the pointer leaves its circle, and the circle stays lit
        // with it.
        if (!p.lit || !p.shown || p.pinned)
            return;
        // The pointer left the circle but landed in the popup, so the popup must stay usable. It
        // is pinned, yet marked to close once the pointer leaves it too, unlike a popup the user
        // pinned on purpose.
        if (FLayout.PopupRect(h).Contains(pointerAt)) {
            p.closeOnLeave = true;
            Pin(h);
        } else {
            Close(h);
        }
    }
    void LeavePopup(int h)
    {
        const Popup& p = popups[h];
        // The position is tested again because the region can change while the pointer is still
        // within this popup, for instance when a second popup opens over the same spot.
        if (p.shown && p.closeOnLeave && !FLayout.PopupRect(h).Contains(pointerAt))
            Close(h);
    }
    void Pin(int h) { popups[h].pinned = true; }
    void OpenPinned(int h)
    {
        // Entering first opens the popup and lights the circle; it also resets the pin of a closed
        // popup, so pinning has to come second.
        EnterCircle(h);
        Pin(h);
    }
    void OpenThroughMenu(int h)
    {
        // The test matters because clicking a checked entry closes its popup. A rule that wants to
        // show its effect must not close a window that is already open.
        if (!Checked(h))
            OpenPinned(h);
    }
    void ForceType2Stack()
    {
        if (stack == 1)
            return;
        // Sets the stack directly and not through SelectStack, then opens the first popup, where
        // the changed option can be seen. ForceMPCIeSlots does the same for the slots and the
        // second popup.
        stack = 1;
        OpenThroughMenu(0);
    }
    void ForceMPCIeSlots()
    {
        if (mode[0] == 0 && mode[1] == 0)
            return;
        mode[0] = 0;
        mode[1] = 0;
        OpenThroughMenu(1);
    }

    const TLayout& FLayout;
};

// The real main window, driven as a user would: the pointer through the layer's position, clicks
// through Qt's widgets and events, and an idle moment after every step so that pointer tracking runs.
class TProgram : public TLayout {
public:
    TProgram()
    {
        // Has to come before the form is created, so that no pointer tracking ever sees the
        // machine's real pointer.
        TestSeam::PretendCursorPos(TPoint{-1000, -1000});
        Form = new TMainForm(Application);
        TestSeam::SetMainForm(Form);
        Form->Show();
        Settle();
        TestSeam::Widget(Form)->grab(); // the first paint: the circles build their looks and menu entries
        Settle();
        // The timer message is delivered directly instead of being waited for. The model starts
        // with help set to true, so the help window has to be up before the first comparison.
        Form->SetSup->TimerWindow().Perform(WM_TIMER, 1);
        Settle();
        // The user drags the help window aside, off the part of the screen the run uses.
        MoveAside(Form->SetSup->HelpForm, 0);
        // The circle geometry reads this array, so a layout question makes sense only after the
        // constructor has filled it.
        Highlights[0] = Form->USBStackTypeHighlight;
        Highlights[1] = Form->ModeHighlight;
        Highlights[2] = Form->WirelessHighlight;
    }
    ~TProgram() override
    {
        // The handler is dropped before the form is deleted, since Settle calls Idle for the next
        // window too. The last processEvents clears what the deletion left in the queue before
        // another TProgram is built.
        Application->OnIdle = nullptr;
        delete Form;
        TestSeam::SetMainForm(nullptr);
        TestSeam::PretendCursorPos(std::nullopt);
        QCoreApplication::processEvents();
    }
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TRect MainRect() const override { return Form->BoundsRect(); }
    TRect CircleRect(int h) const override
    {
        const TPoint origin = Highlights[h]->ClientToScreen({0, 0});
        return Bounds(origin.X, origin.Y, Highlights[h]->Width(), Highlights[h]->Height());
    }
    TRect PopupRect(int h) const override
    {
        // The model may ask for a popup that was never opened; an empty rectangle contains no
        // point, so the answer is that the pointer is not in it.
        const TPopupForm* popup = Highlights[h]->Popup();
        return popup ? popup->BoundsRect() : TRect{};
    }

    TPoint CircleCentre(int h) const
    {
        const TRect r = CircleRect(h);
        return {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
    }
    std::optional<TPoint> PopupSpot(int h, int spot) const
    {
        const TPopupForm* popup = Highlights[h]->Popup();
        if (!popup)
            return std::nullopt;
        if (spot == 2) {
            // The heading is reached 6 pixels below the top of the radio panel, halfway across.
            const TControl* panel = Highlights[h]->RadioPanel();
            return panel->ClientToScreen({panel->Width() / 2, 6});
        }
        return Centre(static_cast<TControl*>(popup->FindComponent(spot == 0 ? "StatusMemo" : "PopupStatus")));
    }
    std::optional<TPoint> ButtonSpot(int h, const char* name) const
    {
        const TPopupForm* popup = Highlights[h]->Popup();
        if (!popup)
            return std::nullopt;
        // The component is looked up by name and cast without a check, so the name has to be that
        // of a control in the popup.
        return Centre(static_cast<TControl*>(popup->FindComponent(name)));
    }
    TPoint BoardSpot() const { return Form->BoardImage->ClientToScreen({450, 250}); }
    TPoint MenuBarSpot() const { return {Form->Left() + 20, Form->Top() + 8}; }
    TRadioGroup* Group(int g) const
    {
        TRadioGroup* groups[] = {Form->USBRadios, Form->StackTypeRadios, Form->ModeRadios1, Form->ModeRadios2};
        return groups[g];
    }
    TCheckBox* Check(int slot) const
    {
        TCheckBox* boxes[] = {Form->WirelessCheck1, Form->WirelessCheck2, Form->WirelessCheck3, Form->WirelessCheck4};
        return boxes[slot - 1];
    }
    TDipSwitch* Bank(int b) const
    {
        TDipSwitch* banks[] = {Form->USBStackTypeDips, Form->ModeDips, Form->WirelessDips};
        return banks[b];
    }
    TPoint RadioSpot(int g, int item) const
    {
        const QWidget* button = TestSeam::RadioButton(Group(g), item);
        // Taken from the Qt button, because a single item of a radio group has its place only
        // there.
        const QPoint at = button->mapToGlobal(button->rect().center());
        return {at.x(), at.y()};
    }
    static TPoint Centre(const TControl* control)
    {
        return control->ClientToScreen({control->Width() / 2, control->Height() / 2});
    }

    void PointAt(TPoint p)
    {
        TestSeam::PretendCursorPos(p);
        Settle();
    }
    // Events, an idle moment, then the events that followed: activation, and the repaints after it.
    static void Settle()
    {
        Application->ProcessMessages();
        Application->Idle();
        Application->ProcessMessages();
        Application->ProcessMessages();
    }
    static void ClickWidget(QWidget* widget) { static_cast<QAbstractButton*>(widget)->click(); }
    // A press and release of a mouse button on a control, at its centre, through its parent's widget.
    static void ClickGraphic(TControl* control, Qt::MouseButton button)
    {
        // The position is in the parent's coordinates, since a graphic control has no widget of
        // its own to receive the events. On release the held buttons are empty: at that moment
        // none is down any more.
        const QPointF at(control->Left() + control->Width() / 2, control->Top() + control->Height() / 2);
        QWidget* widget = TestSeam::ClientWidget(control->Parent());
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }
    TMenuItem* SettingsEntry(int h) const
    {
        TMenuItem* root = Form->MainMenu->Items();
        // Searched anew on each call by caption, and null when there is no such entry. Compare
        // then counts it as unchecked, and Perform refuses the step.
        for (int i = 0; i < root->Count(); ++i)
            if (root->Items(i)->Caption() == "&Settings")
                for (int j = 0; j < root->Items(i)->Count(); ++j)
                    if (root->Items(i)->Items(j)->Caption() == Titles[h])
                        return root->Items(i)->Items(j);
        return nullptr;
    }
    static void MoveAside(TForm* window, int slot)
    {
        // The slot keeps the two windows apart: the help window goes to y = 100 and the
        // technical-support window to y = 800, both at x = 2000. A window that does not exist is
        // ignored.
        if (window)
            window->SetBounds(2000, 100 + 700 * slot, window->Width(), window->Height());
    }

    // What the main window shows at the circle, read from the window system after events have run.
    QImage ShownCircle(int h) const
    {
        const TRect r = CircleRect(h);
        QWidget* window = TestSeam::Widget(Form);
        const QPoint inWindow = window->mapFromGlobal(QPoint(r.Left, r.Top));
        return window->screen()
            ->grabWindow(window->winId(), inWindow.x(), inWindow.y(), r.Width(), r.Height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    TMainForm* Form = nullptr;
    TBoardHighlight* Highlights[Circles] = {};
};

// Indexed by THighlightLook, so the order has to follow its values.
const char* const LookNames[] = {"resting", "lit", "glow"};

std::optional<std::string> ShownLookMismatch(const TProgram& program, int h, THighlightLook expected)
{
    const QImage shown = program.ShownCircle(h);
    for (THighlightLook look : {hlResting, hlLit, hlGlow}) {
        const QImage& prepared = ControlsTestSeam::Look(*program.Highlights[h], look).Image();
        // The size is compared first, so the loops never read a pixel outside the smaller image;
        // both loops stop at the first difference.
        bool same = shown.size() == prepared.size();
        for (int y = 0; same && y < shown.height(); ++y)
            for (int x = 0; same && x < shown.width(); ++x)
                same = (shown.pixel(x, y) & 0xFFFFFF) == (prepared.pixel(x, y) & 0xFFFFFF);
        // The first look that matches decides. Naming the look actually shown tells a ring in the
        // wrong state from one that is painted wrongly, which the last line reports.
        if (same)
            return look == expected ? std::nullopt
                                    : std::optional<std::string>(std::string("circle ") + Titles[h] + " shows its "
                                                                 + LookNames[look] + " look, expected "
                                                                 + LookNames[expected]);
    }
    return std::string("circle ") + Titles[h] + " shows none of its looks, expected " + LookNames[expected];
}

// One type for both values, so the caller has to bring them to it first; a pointer check combined
// with a call, for example, arrives here as a bool.
template <class T>
void Differ(std::ostringstream& out, const std::string& what, const T& program, const T& model)
{
    if (!(program == model))
        out << what << ": program " << program << ", model " << model << "; ";
}

// Every difference between the program and the model, or nothing.
std::optional<std::string> Compare(const TProgram& program, const TModel& model)
{
    std::ostringstream out;
    // Reported as a failure and not passed over, because from here on the model could no longer
    // say which popup the pointer would leave.
    if (model.pointer.kind == Region::Ambiguous)
        out << "the pointer rests where two popups overlap: the run cannot tell which one it is in; ";
    // Once the main window is closed only termination and visibility are compared, since the rules
    // for circles and options say nothing about a closed window.
    if (model.closed) {
        Differ(out, "application terminated", Application->Terminated(), true);
        Differ(out, "main window shown", program.Form->Visible(), false);
        return out.str().empty() ? std::nullopt : std::optional<std::string>(out.str());
    }
    for (int h = 0; h < Circles; ++h) {
        const TBoardHighlight* highlight = program.Highlights[h];
        const TModel::Popup& expected = model.popups[h];
        const std::string name = std::string("popup ") + Titles[h];
        const TPopupForm* popup = highlight->Popup();
        const bool shown = popup && popup->Visible();
        Differ(out, name + " shown", shown, expected.shown);
        Differ(out, name + " lit", ControlsTestSeam::Lit(*highlight), expected.lit);
        // Pinned and closeOnLeave are compared only while both sides show the popup, because a
        // closed one may carry old flags.
        if (shown && expected.shown) {
            Differ(out, name + " pinned", ControlsTestSeam::Pinned(*highlight), expected.pinned);
            Differ(out, name + " closes on leaving", ControlsTestSeam::CloseOnLeave(*popup), expected.closeOnLeave);
        }
        const TMenuItem* entry = program.SettingsEntry(h);
        Differ(out, name + " menu entry checked", entry && entry->Checked(), model.Checked(h));
        // Which window is active is read from the program, as the model does not follow it. The
        // expected look thus rests on the model's lit flag and the program's own activation.
        const bool active = shown && popup->Active();
        if (auto look = ShownLookMismatch(program, h, LookFor(expected.lit, active)))
            out << *look << "; ";
    }
    const TMainForm& form = *program.Form;
    Differ(out, "USB Lane", form.USBRadios->ItemIndex(), model.usb);
    Differ(out, "PCIe/104 Stack", form.StackTypeRadios->ItemIndex(), model.stack);
    Differ(out, "Slot #1", form.ModeRadios1->ItemIndex(), model.mode[0]);
    Differ(out, "Slot #2", form.ModeRadios2->ItemIndex(), model.mode[1]);
    for (int slot = 1; slot <= 4; ++slot)
        Differ(out, "check box Slot " + std::to_string(slot), program.Check(slot)->Checked(), model.wireless[slot - 1]);
    // Each bank shows the encoding of the controls the program holds, which the model also expects.
    const auto encode = [](int a, int b, char base) { return std::string{char(base ^ a), char(base ^ b)}; };
    Differ(out, "USB and CPU type bank", form.USBStackTypeDips->BinaryValueStr(),
           encode(form.USBRadios->ItemIndex(), form.StackTypeRadios->ItemIndex(), '0'));
    Differ(out, "mPCIe/mSATA bank", form.ModeDips->BinaryValueStr(),
           encode(form.ModeRadios1->ItemIndex(), form.ModeRadios2->ItemIndex(), '1'));
    std::string wireless;
    for (int slot = 1; slot <= 4; ++slot)
        wireless += program.Check(slot)->Checked() ? '0' : '1';
    Differ(out, "wireless bank", form.WirelessDips->BinaryValueStr(), wireless);
    // The banks are compared twice. A difference in the first group only means that a bank and its
    // controls disagree; one here as well means that the bank is not what the rules ask for.
    Differ(out, "USB and CPU type bank (model)", form.USBStackTypeDips->BinaryValueStr(), model.UsbBank());
    Differ(out, "mPCIe/mSATA bank (model)", form.ModeDips->BinaryValueStr(), model.ModeBank());
    Differ(out, "wireless bank (model)", form.WirelessDips->BinaryValueStr(), model.WirelessBank());
    // Checked on the program alone, so it holds even if the model should one day share the same
    // mistake.
    if (form.StackTypeRadios->ItemIndex() == 0 && (form.ModeRadios1->ItemIndex() == 1 || form.ModeRadios2->ItemIndex() == 1))
        out << "a slot is on mSATA with a Type 1 stack; ";
    const TSetupSupporter& sup = *form.SetSup;
    Differ(out, "help window shown", sup.HelpForm && sup.HelpForm->Visible(), model.help);
    Differ(out, "technical-support window shown", sup.TechForm && sup.TechForm->Visible(), model.tech);
    return out.str().empty() ? std::nullopt : std::optional<std::string>(out.str());
}

// Runs one step on the program and the model; false when the step cannot be taken now (its
// popup is closed, or its spot is covered), in which case nothing happened.
bool Perform(TProgram& program, TModel& model, const Action& a)
{
    // Asks the model what lies at the spot before anything moves, so a refused step leaves both
    // sides as they were. The program goes first; the model then reads the geometry as it is after
    // the program has reacted.
    const auto pointTo = [&](std::optional<TPoint> p, Region expected) {
        if (!p || model.RegionAt(*p) != expected)
            return false;
        program.PointAt(*p);
        model.PointerAt(*p);
        return true;
    };
    const auto inPopup = [&](int h, std::optional<TPoint> p) {
        return model.popups[h].shown && pointTo(p, {Region::Popup, h});
    };
    // A click may have opened or closed a window beneath the resting pointer. The program notices
    // this in its idle moment, and the model does so by being given the same position again.
    const auto settleAfter = [&]() {
        TProgram::Settle();
        model.PointerAt(model.pointerAt);
    };
    static const char* const buttonNames[] = {"PreviousButton", "NextButton", "DoneButton"};
    switch (a.act) {
    case Act::PointOnCircle:
        // Pure pointer moves return without settleAfter, because PointAt has already let the
        // program settle.
        return pointTo(program.CircleCentre(a.target), {Region::Circle, a.target});
    case Act::PointIntoPopup:
        return inPopup(a.target, program.PopupSpot(a.target, a.argument));
    case Act::PointOnBoard:
        program.PointAt(program.BoardSpot());
        model.PointerAt(program.BoardSpot());
        return true;
    case Act::PointAway:
        program.PointAt({-1000, -1000});
        model.PointerAt({-1000, -1000});
        return true;
    case Act::ClickCircle:
        if (!pointTo(program.CircleCentre(a.target), {Region::Circle, a.target}))
            return false;
        TProgram::ClickGraphic(program.Highlights[a.target], Qt::LeftButton);
        model.ClickCircle(a.target);
        break;
    case Act::MenuEntry: {
        TMenuItem* entry = program.SettingsEntry(a.target);
        if (!entry)
            return false;
        // The pointer goes to the menu bar before the click. If it was on a circle with an
        // unpinned popup, leaving closes that popup, so the entry then opens it pinned; in the
        // other order the model would reach a different state.
        program.PointAt(program.MenuBarSpot());
        model.PointerAt(program.MenuBarSpot());
        entry->Click();
        model.MenuEntry(a.target);
        break;
    }
    case Act::Previous:
    case Act::Next:
    case Act::Done: {
        // The same number picks the button's name and the rule: 0 steps back, 1 steps forward, 2
        // closes.
        const int which = a.act == Act::Previous ? 0 : a.act == Act::Next ? 1 : 2;
        if (!inPopup(a.target, program.ButtonSpot(a.target, buttonNames[which])))
            return false;
        auto* button = static_cast<TWinControl*>(program.Highlights[a.target]->Popup()->FindComponent(buttonNames[which]));
        TProgram::ClickWidget(TestSeam::Widget(button));
        if (which == 2)
            model.Close(a.target);
        else
            model.Step(a.target, which == 0 ? -1 : 1);
        break;
    }
    case Act::CloseBox:
        // The pointer is put on the heading, and the window is then closed through its widget, as
        // the window system's close box would do.
        if (!inPopup(a.target, program.PopupSpot(a.target, 2)))
            return false;
        TestSeam::Widget(program.Highlights[a.target]->Popup())->close();
        model.Close(a.target);
        break;
    case Act::SelectRadio: {
        // Groups 0 and 1 lie in the first popup, the two slots in the second. That is also why 2
        // is subtracted to get the slot for SelectMode.
        const int h = a.target < 2 ? 0 : 1;
        if (!inPopup(h, program.RadioSpot(a.target, a.argument)))
            return false;
        TestSeam::RadioButton(program.Group(a.target), a.argument)->click();
        if (a.target == 0)
            model.SelectUsb(a.argument);
        else if (a.target == 1)
            model.SelectStack(a.argument);
        else
            model.SelectMode(a.target - 2, a.argument);
        break;
    }
    case Act::ToggleCheck:
        if (!inPopup(2, TProgram::Centre(program.Check(a.argument))))
            return false;
        TProgram::ClickWidget(TestSeam::Widget(program.Check(a.argument)));
        model.Toggle(a.argument);
        break;
    case Act::PressBank: {
        if (!inPopup(a.target, TProgram::Centre(program.Bank(a.target))))
            return false;
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        TProgram::ClickGraphic(program.Bank(a.target), buttons[a.argument]);
        model.PressBank(a.target, a.argument);
        break;
    }
    case Act::HelpEntry:
    case Act::TechEntry:
        program.PointAt(program.MenuBarSpot());
        model.PointerAt(program.MenuBarSpot());
        (a.act == Act::HelpEntry ? program.Form->Howtousethisprogram1 : program.Form->TechnicalSupport1)->Click();
        // Moved after the click, because the window may only come into being with it, and before
        // settling, so that it does not cover what the next steps point at.
        TProgram::MoveAside(a.act == Act::HelpEntry ? static_cast<TForm*>(program.Form->SetSup->HelpForm)
                                                    : static_cast<TForm*>(program.Form->SetSup->TechForm),
                            a.act == Act::HelpEntry ? 0 : 1);
        (a.act == Act::HelpEntry ? model.help : model.tech) = true;
        break;
    case Act::HelpStart:
        // The help window lies outside the part of the screen in use, so its button is clicked
        // without moving the pointer first.
        if (!model.help)
            return false;
        TProgram::ClickWidget(TestSeam::Widget(program.Form->SetSup->HelpForm->StartButton));
        model.HelpStart();
        break;
    case Act::CloseHelp:
    case Act::CloseTech: {
        // A reference into the model, so the assignment after the close changes the flag of the
        // window that was closed.
        bool& shown = a.act == Act::CloseHelp ? model.help : model.tech;
        if (!shown)
            return false;
        TForm* window = a.act == Act::CloseHelp ? static_cast<TForm*>(program.Form->SetSup->HelpForm)
                                                : static_cast<TForm*>(program.Form->SetSup->TechForm);
        TestSeam::Widget(window)->close();
        shown = false;
        break;
    }
    case Act::CloseMain:
        // Skips settleAfter: the pointer rules no longer apply, and Compare looks only at the
        // closed state.
        TestSeam::Widget(program.Form)->close();
        model.closed = true;
        TProgram::Settle();
        return true;
    }
    settleAfter();
    return true;
}

// A step drawn at random, pointer moves being the most frequent, as with a real user.
Action RandomAction(std::mt19937& random)
{
    // The remainder of the raw generator output keeps a seed's steps the same with every standard
    // library, which uniform_int_distribution does not promise.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const int roll = pick(100);
    // The limits add up, so each share is the distance from the one before. Pointer moves take 48
    // of 100 draws, choosing a radio item takes 10, and the last 5 are spread over the five rare
    // acts.
    if (roll < 22)
        return {Act::PointOnCircle, pick(Circles)};
    if (roll < 40)
        return {Act::PointIntoPopup, pick(Circles), pick(3)};
    if (roll < 45)
        return {Act::PointOnBoard};
    if (roll < 48)
        return {Act::PointAway};
    if (roll < 55)
        return {Act::ClickCircle, pick(Circles)};
    if (roll < 61)
        return {Act::MenuEntry, pick(Circles)};
    if (roll < 64)
        return {Act::Previous, pick(Circles)};
    if (roll < 67)
        return {Act::Next, pick(Circles)};
    if (roll < 70)
        return {Act::Done, pick(Circles)};
    if (roll < 73)
        return {Act::CloseBox, pick(Circles)};
    if (roll < 83)
        return {Act::SelectRadio, pick(4), pick(2)};
    if (roll < 88)
        return {Act::ToggleCheck, 0, 1 + pick(4)};
    // Three presses in four use the left button; the rest test that the other two do nothing. The
    // values in braces are drawn from left to right, which keeps the sequence fixed for a seed.
    if (roll < 95)
        return {Act::PressBank, pick(3), pick(4) == 0 ? 1 + pick(2) : 0};
    // Closing the main window is missing here on purpose of the run's end: RunSeed adds it as a
    // last step.
    const Act rare[] = {Act::HelpEntry, Act::TechEntry, Act::HelpStart, Act::CloseHelp, Act::CloseTech};
    return {rare[pick(5)]};
}

// A step of -1 stands for a difference found before the first step.
struct Failure {
    int step; // index in the list of steps taken
    std::string what;
};

// Runs the steps on a fresh main window; skipped steps (not possible at that moment) are left out of `taken`.
std::optional<Failure> Replay(const std::vector<Action>& steps, std::vector<Action>* taken = nullptr)
{
    // The model refers to the program, so this order of declaration matters, as it also does in
    // RunSeed.
    TProgram program;
    TModel model(program);
    if (auto what = Compare(program, model))
        return Failure{-1, "at start: " + *what};
    int index = 0;
    for (const Action& step : steps) {
        // Leaving steps out can make later ones impossible, for example a button in a popup that
        // now never opens. Such steps are passed over and do not count in the index.
        if (model.closed || !Perform(program, model, step))
            continue;
        if (taken)
            taken->push_back(step);
        if (auto what = Compare(program, model))
            return Failure{index, *what};
        ++index;
    }
    return std::nullopt;
}

// Leaves out ever smaller runs of steps as long as the rest still fails, within a time budget.
std::vector<Action> Reduce(std::vector<Action> steps)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // With 8 steps it tries to leave out 4 at a time, then 2, then 1. When the rest still fails,
    // start stays put, since other steps have moved up to that place; otherwise the chunk is kept
    // and start moves past it.
    for (size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        // The time is looked at before each replay, so one that has begun is finished. After the
        // deadline the remaining sizes pass without a replay.
        for (size_t start = 0; start < steps.size() && std::chrono::steady_clock::now() < deadline;) {
            std::vector<Action> candidate(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(start));
            candidate.insert(candidate.end(), steps.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, steps.size())),
                             steps.end());
            std::vector<Action> taken;
            // Any failure counts, not just the one first seen. The steps actually taken become the
            // new list, which also drops those that were skipped; a failure at start leaves the
            // list empty.
            if (auto failure = Replay(candidate, &taken)) {
                taken.resize(static_cast<size_t>(failure->step + 1));
                steps = taken;
            } else {
                start += chunk;
            }
        }
    }
    return steps;
}

unsigned long EnvironmentNumber(const char* name, unsigned long fallback)
{
    const char* value = std::getenv(name);
    // An unset or empty variable gives the fallback, while text that does not begin with a number
    // gives 0.
    return value && *value ? std::strtoul(value, nullptr, 10) : fallback;
}

// One run from a seed: random steps, each checked. The application cannot start again once it has
// terminated, so only the last run of the process may end by closing the main window.
void RunSeed(unsigned long seed, int steps, bool closeAtEnd)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
    std::vector<Action> taken;
    std::optional<Failure> failure;
    {
        TProgram program;
        TModel model(program);
        if (auto what = Compare(program, model))
            failure = Failure{-1, "at start: " + *what};
        // Only steps that could be taken count towards the length; a refused draw is simply
        // followed by another.
        while (!failure && static_cast<int>(taken.size()) < steps) {
            const bool last = static_cast<int>(taken.size()) == steps - 1;
            const Action step = last && closeAtEnd ? Action{Act::CloseMain} : RandomAction(random);
            if (!Perform(program, model, step))
                continue;
            taken.push_back(step);
            if (auto what = Compare(program, model))
                failure = Failure{static_cast<int>(taken.size()) - 1, *what};
        }
    }
    if (!failure)
        return;
    // The step is reported counting from 1, so a failure at start reads as step 0 with "none".
    std::ostringstream report;
    report << "seed " << seed << " (repeat with MODEL_SEED=" << seed << " MODEL_RUNS=1 MODEL_STEPS=" << steps
           << "): after step " << failure->step + 1 << " ("
           << (failure->step >= 0 ? Describe(taken[failure->step]) : "none") << "): " << failure->what << "\n";
    if (failure->step >= 0) {
        taken.resize(static_cast<size_t>(failure->step + 1));
        const std::vector<Action> reduced = Reduce(taken);
        // Replayed once more for its message, as the shortened list may end in a different
        // difference than the long one.
        const std::optional<Failure> again = Replay(reduced);
        report << "It reduces to " << reduced.size() << " step(s):\n";
        for (size_t i = 0; i < reduced.size(); ++i)
            report << "  " << i + 1 << ". " << Describe(reduced[i]) << "\n";
        report << "after which: " << (again ? again->what : std::string("(no longer fails)")) << "\n";
    }
    // Not fatal, so the runs with the following seeds still take place.
    ADD_FAILURE() << report.str();
}

TEST(LongUse, EveryStepKeepsTheProgramInStepWithTheRules)
{
    const unsigned long seed = EnvironmentNumber("MODEL_SEED", 20261216);
    // At least one run, so that the division of the steps below is never by zero.
    const int runs = static_cast<int>(std::max(1ul, EnvironmentNumber("MODEL_RUNS", 4)));
    const int steps = static_cast<int>(EnvironmentNumber("MODEL_STEPS", 10000));
    std::cout << "seed " << seed << ", " << runs << " run(s), " << steps << " steps in all" << std::endl;
    // The steps are shared out: 10000 over 4 runs gives 2500 each, with seeds counting up from the
    // first. Fewer steps than runs gives runs of 0 steps, which compare only the state at start.
    for (int run = 0; run < runs; ++run)
        RunSeed(seed + static_cast<unsigned long>(run), steps / runs, run == runs - 1);
}

}

int main(int argc, char** argv)
{
    return RunAllTests(argc, argv);
}
