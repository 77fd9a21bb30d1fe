/*
 * Keeps a top-level window and the form's stored bounds in step. The form counts its size with the
 * frame and Qt counts it without, so FFrame converts between the two. Bounds set by the program
 * reach Qt through UpdateWidgetGeometry, and what Qt reports comes back through QtEvent into
 * SyncFromWindow, with FSyncing keeping one direction from setting off the other. Showing a form
 * places it the first time, syncs it, fits it to the work area and then announces the layout to
 * its controls. Keys, closing and activation are routed from QtEvent to the form's buttons and
 * event handlers.
 */
#include "framework/kernel/Form.h"

#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/Menus.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/QtBridge.h"
#include "framework/qt/QtGeometry.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QGuiApplication>
#include <QWindow>

TForm::TForm(TComponent* owner) : TCustomControl(owner, new TBridge<QMainWindow>(this)), FClient(new TBridge<QWidget>(this))
{
    FClient->setMouseTracking(true);
    Window()->setCentralWidget(FClient);
    // The client widget has a bridge of its own attached to the same form, which is why QtEvent
    // has to tell its two sources apart.
    dynamic_cast<IBridge*>(FClient)->Attach(this);
    Window()->setAttribute(Qt::WA_MacAlwaysShowToolWindow);
    TControl::SetVisible(false);
    SetParentFont(false);
    SetBounds(0, 0, 320, 240);
    ApplyWindowFlags();
    if (Screen)
        Screen->AddForm(this);
}

TForm::~TForm()
{
    // The order matters: Screen and Application are told while the form is still whole, and the
    // client's bridge is detached before the owned components are destroyed.
    MarkDestroying();
    if (Screen)
        Screen->RemoveForm(this);
    if (Application)
        Application->FormDestroyed(this);
    if (auto* bridge = dynamic_cast<IBridge*>(FClient))
        bridge->Detach();
    DetachWidget();
    DestroyComponents();
}

QMainWindow* TForm::Window() const
{
    // The cast holds because the constructor gives the base class a bridge built on QMainWindow.
    return static_cast<QMainWindow*>(Widget());
}

int TForm::MenuBarHeight() const
{
    // Tested before the bar is asked for, because QMainWindow::menuBar() creates an empty bar when
    // there is none.
    if (!FMenu)
        return 0;
    QMenuBar* bar = Window()->menuBar();
    // A bar that isn't visible yet may not have been laid out, so its size hint stands in for its
    // height.
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

int TForm::ClientWidth() const
{
    return Width() - FFrame.Width();
}

int TForm::ClientHeight() const
{
    // With a height of 300, a frame 30 high and a menu bar of 20, the client area is 250 high;
    // SetClientHeight(250) adds the same amounts back and arrives at 300.
    return Height() - FFrame.Height() - MenuBarHeight();
}

void TForm::SetClientWidth(int width)
{
    SetWidth(width + FFrame.Width());
}

void TForm::SetClientHeight(int height)
{
    SetHeight(height + FFrame.Height() + MenuBarHeight());
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    const QSize oldOuter(Width(), Height());
    TCustomControl::SetBounds(left, top, width, height);
    // Compares the size stored by the call above, not the one asked for, so a pure move announces
    // nothing.
    if (Window()->isVisible() && oldOuter != QSize(Width(), Height()))
        AnnounceLayout();
}

void TForm::UpdateWidgetGeometry()
{
    // While SyncFromWindow is storing what the window reports, nothing may be written back to the
    // window, or each side would keep answering the other.
    if (FSyncing)
        return;
    QMainWindow* window = Window();
    // The two default positions leave the place to the window system, but only until PlaceOnShow
    // sets FPlaced; from then on moves go through for them too.
    const bool systemPlaces = (FPosition == poDefault || FPosition == poDefaultPosOnly) && !FPlaced;
    if (!systemPlaces)
        window->move(Left(), Top());
    // Qt's size includes the menu bar but not the frame, so only the frame is taken off. An outer
    // size smaller than the frame would give a negative number, hence the minimum of 1.
    window->resize(std::max(1, Width() - FFrame.Width()),
                   std::max(1, Height() - FFrame.Height()));
}

void TForm::SyncFromWindow()
{
    if (FSyncing)
        return;
    FSyncing = true;
    QMainWindow* window = Window();
    const QRect inner = window->geometry();
    const QRect qtFrame = window->frameGeometry();
    const std::optional<TFrameMargins> told = Screen ? Screen->Desktop().FrameOf(*this) : std::nullopt;
    // The desktop's answer wins where it has one. Otherwise the margins are the gaps between Qt's
    // two rectangles: an inner left edge at 104 and a frame edge at 100 give a left margin of 4.
    const TFrameMargins margins = told ? *told
                                       : TFrameMargins{inner.left() - qtFrame.left(), inner.top() - qtFrame.top(),
                                                       qtFrame.right() - inner.right(), qtFrame.bottom() - inner.bottom()};
    // A window's position is its frame's top-left corner, as QWidget::move() places it.
    const QRect frame = told ? QRect(window->pos(), inner.size() + QSize(margins.Width(), margins.Height())) : qtFrame;
    const bool frameChanged = margins != FFrame;
    if (frameChanged) {
        // Sizes given before the frame was known keep their client area, and so do the size limits.
        TSizeConstraints limits = Constraints();
        // If the frame grows from 0 to 8 wide, a minimum width of 200 becomes 208 and still allows
        // the same client area. A limit of 0 means none and stays 0; the floor of 1 keeps a real
        // limit from turning into none when the frame shrinks.
        const int grownWidth = margins.Width() - FFrame.Width();
        const int grownHeight = margins.Height() - FFrame.Height();
        for (int* limit : {&limits.MinWidth, &limits.MaxWidth})
            *limit = *limit > 0 ? std::max(1, *limit + grownWidth) : 0;
        for (int* limit : {&limits.MinHeight, &limits.MaxHeight})
            *limit = *limit > 0 ? std::max(1, *limit + grownHeight) : 0;
        // Stored before SetConstraints runs, since that takes FFrame off the limits to get the
        // window's own minimum size.
        FFrame = margins;
        SetConstraints(limits);
    }
    const int oldWidth = ClientWidth();
    const int oldHeight = ClientHeight();
    const QSize oldOuter(Width(), Height());
    StoreBounds(frame.x(), frame.y(), frame.width(), frame.height());
    // Cleared before the calls below, so that bounds set from them, as FitOnScreen does, reach the
    // window again.
    FSyncing = false;
    if (ClientWidth() != oldWidth || ClientHeight() != oldHeight)
        ClientResized(oldWidth, oldHeight);
    if (frameChanged && window->isVisible()) {
        FitOnScreen();
        FrameChanged();
    }
    if (window->isVisible() && (frameChanged || oldOuter != QSize(Width(), Height())))
        AnnounceLayout();
}

void TForm::AnnounceLayout()
{
    for (int i = 0; i < ControlCount(); ++i)
        Controls(i)->Perform(CM_FORMLAIDOUT);
}

void TForm::SetConstraints(const TSizeConstraints& constraints)
{
    TControl::SetConstraints(constraints);
    // The limits count the frame and Qt's minimum doesn't: a minimum width of 200 with a frame 8
    // wide gives the window 192. Without a limit the result is 0, which Qt takes as no minimum.
    const int minWidth = constraints.MinWidth > 0 ? constraints.MinWidth - FFrame.Width() : 0;
    const int minHeight = constraints.MinHeight > 0 ? constraints.MinHeight - FFrame.Height() : 0;
    Window()->setMinimumSize(std::max(0, minWidth), std::max(0, minHeight));
}

void TForm::SetVisible(bool visible)
{
    // Both the stored flag and the real window are compared, so a call that leaves the flag as it
    // was still acts when the window is in the other state.
    if (visible == Visible() && visible == Window()->isVisible())
        return;
    TControl::SetVisible(visible);
    if (!visible) {
        Window()->hide();
        return;
    }
    // Done on the first show alone: a form hidden and shown again keeps the place it had.
    if (!FPlaced)
        PlaceOnShow();
    AttachToMainForm();
    if (FWindowState == wsMaximized)
        Window()->showMaximized();
    else if (FWindowState == wsMinimized)
        Window()->showMinimized();
    else
        Window()->show();
    // Reads bounds and frame now instead of waiting for later events, since the fit below depends
    // on them.
    SyncFromWindow();
    // Showing may have told the frame, which makes the window larger.
    FitOnScreen();
    // Sent whether or not the size changed, because a form shown again at its old size gets no
    // announcement from the sync. Controls must therefore bear being told more than once during
    // one show.
    AnnounceLayout();
}

bool TForm::Showing() const
{
    return Window()->isVisible();
}

// Centres the form where its position asks for it: a form 400 wide over a main form at 100 and
// 1000 wide gets a left of 100 + (1000 - 400) / 2 = 400. Both form-centred positions use the main
// form, and fall back to the screen when it is absent, hidden or this very form. Other positions
// keep their bounds unless the form is too large.
void TForm::PlaceOnShow()
{
    FPlaced = true;
    QRect area;
    if (FPosition == poMainFormCenter || FPosition == poOwnerFormCenter) {
        TForm* main = Application ? Application->MainForm() : nullptr;
        if (main && main != this && main->Showing())
            area = ToQRect(main->BoundsRect());
    }
    if (area.isNull() && (FPosition == poScreenCenter || FPosition == poDesktopCenter || FPosition == poMainFormCenter
                          || FPosition == poOwnerFormCenter))
        area = QRect(0, 0, Screen->Width(), Screen->Height());
    if (!area.isNull())
        SetBounds(area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2, Width(), Height());
    FitOnScreen();
}

void TForm::FitOnScreen()
{
    // A normal window larger than the work area (a small screen, a large scale) is made to fit it,
    // so that its title bar and every edge stay reachable. One that fits keeps its place and size.
    // Popups keep themselves on the screen.
    if (FWindowState != wsNormal || FFollowsMainForm || !Screen)
        return;
    const TRect area = Screen->WorkArea();
    // An empty work area can't be fitted to; going on would squeeze the form down to its minimum
    // size.
    if (area.Width() <= 0 || area.Height() <= 0 || (Width() <= area.Width() && Height() <= area.Height()))
        return;
    // The form's own minimum wins over the screen: a form 1000 wide with a minimum of 900 on a
    // work area of 800 becomes 900.
    const int width = std::max(std::min(Width(), area.Width()), Constraints().MinWidth);
    const int height = std::max(std::min(Height(), area.Height()), Constraints().MinHeight);
    const TRect place = KeepInside(Bounds(Left(), Top(), width, height), area);
    SetBounds(place.Left, place.Top, place.Width(), place.Height());
}

bool TForm::ShownAsPopup() const
{
    return FFollowsMainForm && Application && !Application->WindowPositionsKnown();
}

void TForm::AttachToMainForm()
{
    // Where positions are unknown, the compositor keeps a window that belongs to the main window
    // above it, and places a popup of it relative to it. X keeps its own way.
    if (!Application || Application->WindowPositionsKnown())
        return;
    TForm* main = Application->MainForm();
    if (!main || main == this || !main->Window()->windowHandle())
        return;
    // Asking for winId() makes Qt create the native window now; before that windowHandle() is null
    // and there is nothing to give a parent to.
    Window()->winId();
    if (QWindow* handle = Window()->windowHandle())
        handle->setTransientParent(main->Window()->windowHandle());
}

void TForm::SetFollowsMainForm(bool follows)
{
    if (follows == FFollowsMainForm)
        return;
    FFollowsMainForm = follows;
    ApplyWindowFlags();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    if (style == FBorderStyle)
        return;
    FBorderStyle = style;
    ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == FFormStyle)
        return;
    FFormStyle = style;
    ApplyWindowFlags();
}

// Builds the flags from nothing at each call, so a setter only stores its value and calls this.
// The popup case comes last because it replaces everything gathered before it, staying on top
// included.
void TForm::ApplyWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    switch (FBorderStyle) {
    case bsNone: flags |= Qt::FramelessWindowHint; break;
    case bsToolWindow:
    case bsSizeToolWin: flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint; break;
    case bsDialog:
    case bsSingle: flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint; break;
    case bsSizeable:
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
        break;
    }
    if (FFormStyle == fsStayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    // A popup of the main window, which the compositor places where the program says.
    if (ShownAsPopup())
        flags = Qt::ToolTip | Qt::FramelessWindowHint;
    // Qt hides a visible window when its flags are set, so its visibility is noted first and
    // restored after.
    const bool shown = Window()->isVisible();
    Window()->setWindowFlags(flags);
    if (shown)
        Window()->show();
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == FWindowState)
        return;
    FWindowState = state;
    // A hidden form only remembers the state; SetVisible applies it when the form is shown.
    if (!Window()->isVisible())
        return;
    if (state == wsMaximized)
        Window()->showMaximized();
    else if (state == wsMinimized)
        Window()->showMinimized();
    else
        Window()->showNormal();
}

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu == FMenu)
        return;
    // Both menus use the window's one menu bar, so the old one lets go before the new one is
    // attached.
    if (FMenu)
        FMenu->Detach();
    FMenu = menu;
    if (menu)
        menu->AttachTo(this, Window()->menuBar());
    else if (Window()->menuWidget())
        Window()->menuWidget()->hide();
}

void TForm::TextChanged()
{
    Window()->setWindowTitle(QString::fromStdString(Caption()));
}

bool TForm::Active() const
{
    return Window()->isActiveWindow();
}

void TForm::SetFocus()
{
    if (!Window()->isVisible())
        return;
    Window()->raise();
    Window()->activateWindow();
    // The compositor gives a popup of the main window no keyboard: the program hands it over.
    if (ShownAsPopup())
        Application->GiveKeyboard(this);
}

void TForm::Restore()
{
    QWidget* window = Window();
    // Clears the minimised bit alone, so a window that was also maximised comes back maximised.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    SetVisible(true);
    window->raise();
    window->activateWindow();
}

void TForm::BringToFront()
{
    if (Window()->isVisible())
        Window()->raise();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

void TForm::DoClose(TCloseAction& action)
{
    if (OnClose)
        OnClose(this, action);
}

// The close event may change the action through the reference. caNone keeps the form open; for the
// main form any other answer hides it and ends the program.
void TForm::Close()
{
    const bool isMain = Application && Application->MainForm() == this;
    TCloseAction action = isMain ? caFree : caHide;
    DoClose(action);
    if (action == caNone)
        return;
    if (isMain) {
        Hide();
        Application->Terminate();
        return;
    }
    if (action == caMinimize)
        Window()->showMinimized();
    else
        Hide();
}

void TForm::Activated(bool active)
{
    Perform(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
    const TNotifyEvent& handler = active ? OnActivate : OnDeactivate;
    if (handler)
        handler(this);
}

TButton* TForm::DefaultButton() const
{
    return FindButton(true);
}

TButton* TForm::CancelButton() const
{
    return FindButton(false);
}

// Searches the windowed controls with a stack of parents still to visit. All children of one
// parent are looked at before any of their own, so a button directly on the form wins over one
// inside a panel. Hidden and disabled buttons are passed over, which lets a later match take the
// key.
TButton* TForm::FindButton(bool defaultButton) const
{
    std::vector<const TWinControl*> pending{this};
    while (!pending.empty()) {
        const TWinControl* parent = pending.back();
        pending.pop_back();
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* control = parent->Controls(i);
            if (!control->IsWindowed())
                continue;
            if (auto* button = LayerCast<TButton>(control)) {
                if ((defaultButton ? button->Default() : button->Cancel()) && button->Showing() && button->Enabled())
                    return button;
            }
            pending.push_back(static_cast<TWinControl*>(control));
        }
    }
    return nullptr;
}

bool TForm::OpenMainMenuFor(const QKeyEvent* key)
{
    // A window without a menu bar lends the main window's: Alt and a letter open its menu here.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (FMenu || !main || main == this || !main->FMenu)
        return false;
    // Shift and the keypad bit are masked out, so Alt+Shift+F still counts as Alt and a letter,
    // while Ctrl+Alt+F doesn't.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier);
    return modifiers == Qt::AltModifier && main->FMenu->PopupByLetter(key->key(), FromQPoint(FClient->mapToGlobal(QPoint(0, 0))));
}

bool TForm::HandleKey(QEvent* event)
{
    if (OpenMainMenuFor(static_cast<QKeyEvent*>(event)))
        return true;
    const int key = static_cast<QKeyEvent*>(event)->key();
    TButton* button = nullptr;
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        button = DefaultButton();
    else if (key == Qt::Key_Escape)
        button = CancelButton();
    if (!button)
        return false;
    RunKeyboardAction([button] { button->Click(); });
    return true;
}

bool TForm::QtEvent(QWidget* source, IBridge* bridge, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return HandleKey(event);
    if (source == FClient) {
        if (event->type() == QEvent::Resize) {
            Invalidate();
            return false;
        }
        return TCustomControl::QtEvent(source, bridge, event);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show: {
        const bool handled = bridge->BaseEvent(event);
        SyncFromWindow();
        return handled;
    }
    case QEvent::Close:
        // An accepted close event would make Qt hide the window by itself. Ignoring it leaves the
        // decision to Close(), where the handler can still refuse.
        event->ignore();
        Close();
        return true;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        bridge->BaseEvent(event);
        Activated(event->type() == QEvent::WindowActivate);
        return true;
    default:
        return false;
    }
}
