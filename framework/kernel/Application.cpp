#include "framework/kernel/Application.h"

#include "framework/kernel/Accessibility.h"
#include "framework/kernel/Control.h"
#include "framework/kernel/DisplayGuard.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LayerCast.h"
#include "framework/core/Strings.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/ScreenReaderKeys.h"
#include "framework/qt/QtBridge.h"
#include "framework/kernel/WinControl.h"
#include "framework/kernel/WindowWatch.h"
#include "framework/qt/QtGeometry.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <iostream>

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

// Runs the application's idle step each time the event loop has emptied its queue after
// new events, and again while an idle handler asks for it.
class TIdleHook : public QObject {
public:
    explicit TIdleHook(TApplication* application) : FApplication(application)
    {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &TIdleHook::AboutToBlock);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent*) override
    {
        if (watched != this && !FRunning)
            FActivity = true;
        return false;
    }

private:
    void AboutToBlock()
    {
        if (!FActivity || FScheduled)
            return;
        FScheduled = true;
        QMetaObject::invokeMethod(this, [this] { RunIdle(); }, Qt::QueuedConnection);
    }

    void RunIdle()
    {
        FScheduled = false;
        FActivity = false;
        FRunning = true;
        FApplication->Idle();
        FRunning = false;
    }

    TApplication* FApplication;
    bool FActivity = true;
    bool FScheduled = false;
    bool FRunning = false;
};

// Qt's application: what screen readers are to hear of earlier events goes out before a window
// becomes active, ahead of what that window reports. Qt's accessibility bridge reports the
// activation from an event filter, which runs after this. Keys go to the screen readers first on a
// path of the layer's own, before any event filter (the bridge's among them) sees them.
class TQtApplication : public QApplication {
public:
    TQtApplication(int& argc, char** argv) : QApplication(argc, argv), FScreenReaderKeys(AccessibilityRegistry()) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && Application && Application->FocusReports())
            Application->FocusReports()->Flush();
        return FScreenReaderKeys.Filter(receiver, event) || QApplication::notify(receiver, event);
    }

private:
    TScreenReaderKeys FScreenReaderKeys;
};

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv)
{
    const std::string path = argc > 0 && argv[0] ? argv[0] : "The program";
    const TDisplayGuard guard(path.substr(path.find_last_of('/') + 1));
    return std::make_unique<TQtApplication>(argc, argv);
}

// The control at a point of a widget, a graphic control when one lies there on a client area.
TControl* ControlAt(QWidget* widget, QPoint position)
{
    TWinControl* control = ControlOfWidget(widget);
    if (!control)
        return nullptr;
    if (widget == ClientWidgetOf(*control))
        if (TControl* graphic = control->GraphicControlAt(FromQPoint(position)))
            return graphic;
    return control;
}

TControl* ControlAtScreen(TPoint position)
{
    const QPoint global = ToQPoint(position);
    QWidget* widget = QApplication::widgetAt(global);
    return widget ? ControlAt(widget, widget->mapFromGlobal(global)) : nullptr;
}

}

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), FQtApplication(OpenDisplay(argc, argv))
{
    QApplication::setQuitOnLastWindowClosed(false);
    FFocusReports = InstallAccessibility();
    FScreen = std::make_unique<TScreen>();
    Screen = FScreen.get();
    FWindowWatch = std::make_unique<TWindowWatch>();
    Application = this;
}

TApplication::~TApplication()
{
    MarkDestroying();
    FIdleHook.reset();
    DestroyComponents();
    FWindowWatch.reset();
    Application = nullptr;
    Screen = nullptr;
    FScreen.reset();
}

void TApplication::SetIdentity(const TProgramIdentity& identity)
{
    QCoreApplication::setApplicationName(QString::fromStdString(identity.Name));
    QCoreApplication::setApplicationVersion(QString::fromStdString(identity.Version));
    QGuiApplication::setDesktopFileName(QString::fromStdString(identity.DesktopId));
    QApplication::setWindowIcon(ProgramIcon(identity.IconRenderings));
}

std::string TApplication::ToolkitVersion()
{
    return qVersion();
}

void TApplication::Initialize()
{
    InstallIdleHook();
}

void TApplication::InstallIdleHook()
{
    if (!FIdleHook)
        FIdleHook = std::make_unique<TIdleHook>(this);
}

int TApplication::Run()
{
    if (!FMainForm || FTerminated)
        return 0;
    InstallIdleHook();
    FMainForm->Show();
    if (FTerminated)
        return 0;
    return QApplication::exec();
}

void TApplication::Terminate()
{
    FTerminated = true;
    // quit() would first ask every window to close, and a popup that only hides itself would
    // refuse and keep the program running; the application ends whatever windows are open.
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TApplication::Idle()
{
    CallGuarded(this, [this] {
        TrackPointer();
        if (OnIdle) {
            bool done = true;
            // The handler may unhook itself: keep it alive while it runs.
            TIdleEvent handler = OnIdle;
            handler(this, done);
        }
    });
}

bool TApplication::WindowPositionsKnown() const
{
    if (FPositionsKnownOverride)
        return *FPositionsKnownOverride;
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TForm* TApplication::PointerForm() const
{
    QWidget* window = FWindowWatch->PointerWindow();
    return window ? LayerCast<TForm>(ControlOfWidget(window)) : nullptr;
}

void TApplication::GiveKeyboard(TForm* form)
{
    FWindowWatch->GiveKeyboard(WidgetOf(*form));
}

TControl* TApplication::ControlUnderPointer() const
{
    if (WindowPositionsKnown())
        return ControlAtScreen(GetCursorPos());
    const TWindowWatch* watch = FWindowWatch.get();
    QWidget* window = watch->PointerWindow();
    if (!window)
        return nullptr;
    QWidget* widget = window->childAt(watch->PointerPosition());
    if (!widget)
        widget = window;
    return ControlAt(widget, widget->mapFrom(window, watch->PointerPosition()));
}

void TApplication::TrackPointer()
{
    TControl* control = ControlUnderPointer();
    if (control == FMouseControl)
        return;
    TControl* previous = FMouseControl;
    FMouseControl = control;
    if (previous)
        previous->Perform(CM_MOUSELEAVE);
    if (control && FMouseControl == control)
        control->Perform(CM_MOUSEENTER);
}

void TApplication::ControlDestroyed(TControl* control)
{
    if (FMouseControl == control)
        FMouseControl = nullptr;
}

void TApplication::FormDestroyed(TForm* form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
}

void TApplication::HandleException(TObject* sender, const std::exception& error)
{
    if (OnException) {
        OnException(sender, error);
        return;
    }
    std::cerr << "Error: " << TerminalSafe(error.what()) << std::endl;
    MessageBox(error.what(), "Error", MB_OK | MB_ICONERROR);
}

void TApplication::HandleCurrentException(TObject* sender)
{
    try {
        throw;
    } catch (const std::exception& error) {
        HandleException(sender, error);
    } catch (...) {
        HandleException(sender, Exception("An unknown error occurred."));
    }
}

void TApplication::HandlePaintException(const std::exception& error)
{
    const std::string message = error.what();
    if (!FPaintFaults.insert(message).second)
        return;
    QTimer::singleShot(0, FQtApplication.get(), [this, message] { HandleException(nullptr, Exception(message)); });
}

void CallGuardedPainting(const std::function<void()>& paint)
{
    try {
        paint();
    } catch (const std::exception& error) {
        if (Application)
            Application->HandlePaintException(error);
        else
            std::cerr << "Error: " << error.what() << std::endl;
    } catch (...) {
        if (Application)
            Application->HandlePaintException(Exception("An unknown error occurred."));
        else
            std::cerr << "Error: An unknown error occurred." << std::endl;
    }
}

void CallGuarded(TObject* sender, const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
        if (Application) {
            Application->HandleCurrentException(sender);
            return;
        }
        try {
            throw;
        } catch (const std::exception& error) {
            std::cerr << "Error: " << error.what() << std::endl;
        } catch (...) {
            std::cerr << "Error: An unknown error occurred." << std::endl;
        }
    }
}

namespace {

// Counts one more for as long as it lives, also when what it covers throws.
class TCountedScope {
public:
    explicit TCountedScope(int& count) : FCount(count) { ++FCount; }
    ~TCountedScope() { --FCount; }
    TCountedScope(const TCountedScope&) = delete;
    TCountedScope& operator=(const TCountedScope&) = delete;

private:
    int& FCount;
};

// The program's own icon in a message box, named for screen readers (a bare picture says nothing).
void ShowProgramIcon(QMessageBox& box)
{
    box.setIconPixmap(QApplication::windowIcon().pixmap(64));
    if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        picture->setAccessibleName(QCoreApplication::applicationName() + QStringLiteral(" icon"));
}

}

bool TApplication::ModalOpen() const
{
    return FMessageBoxesOpen > 0 || QApplication::activeModalWidget() != nullptr;
}

void TApplication::RunKeyboardAction(const std::function<void()>& action)
{
    const TCountedScope counted(FKeyboardActions);
    action();
}

void RunKeyboardAction(const std::function<void()>& action)
{
    if (Application)
        Application->RunKeyboardAction(action);
    else
        action();
}


int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    // Counted also while a test's handler answers in place of the box.
    const TCountedScope counted(FMessageBoxesOpen);
    if (FMessageBoxHandler)
        return FMessageBoxHandler(text, caption, flags);
    QMessageBox box;
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(caption));
    switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    case MB_USERICON: ShowProgramIcon(box); break;
    default: break;
    }
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    switch (flags & 0xF) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    for (const auto& button : buttons)
        box.addButton(button.first);
    const size_t defaultIndex = (flags & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[defaultIndex].first);
    box.setEscapeButton(buttons.back().first);
    if (flags & MB_TOPMOST)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (flags & MB_SETFOREGROUND) {
        box.show();
        box.raise();
        box.activateWindow();
    }
    const int answer = box.exec();
    for (const auto& button : buttons)
        if (button.first == answer)
            return button.second;
    return buttons.back().second;
}

bool TApplication::AcquireTimer()
{
    if (FTimerLimit >= 0 && FTimersInUse >= FTimerLimit)
        return false;
    ++FTimersInUse;
    return true;
}

void TApplication::ReleaseTimer()
{
    if (FTimersInUse > 0)
        --FTimersInUse;
}

int TScreen::Width() const
{
    if (FSizeOverride)
        return FSizeOverride->X;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int TScreen::Height() const
{
    if (FSizeOverride)
        return FSizeOverride->Y;
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

TRect TScreen::WorkArea() const
{
    if (FWorkAreaOverride)
        return *FWorkAreaOverride;
    if (FSizeOverride)
        return Bounds(0, 0, FSizeOverride->X, FSizeOverride->Y);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect area = screen->availableGeometry();
    return FromQRect(area);
}

void TScreen::RemoveForm(TForm* form)
{
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}

TPoint TScreen::CursorPos() const
{
    if (FCursorOverride)
        return *FCursorOverride;
    return FromQPoint(QCursor::pos());
}

TPoint GetCursorPos()
{
    return Screen ? Screen->CursorPos() : TPoint{};
}
