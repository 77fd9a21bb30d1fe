#include "framework/kernel/Application.h"

#include "framework/kernel/CountedScope.h"
#include "framework/kernel/DisplayGuard.h"
#include "framework/kernel/FocusReports.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/ScreenReaderKeys.h"
#include "framework/kernel/WindowWatch.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QWidget>

TApplication* Application = nullptr;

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

void TApplication::FormDestroyed(TForm* form)
{
    if (FMainForm == form)
        FMainForm = nullptr;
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

bool TApplication::AcquireTimer()
{
    const int limit = FScreen->Desktop().TimerLimit();
    if (limit >= 0 && FTimersInUse >= limit)
        return false;
    ++FTimersInUse;
    return true;
}

void TApplication::ReleaseTimer()
{
    if (FTimersInUse > 0)
        --FTimersInUse;
}
