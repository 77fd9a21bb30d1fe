#pragma once

#include "framework/core/Component.h"
#include "framework/kernel/ProgramIcon.h"
#include "framework/kernel/Screen.h"

#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QApplication;
class QTimer;
class QObject;
class TControl;
class TFocusReports;
class TForm;
class TWindowWatch;

using TIdleEvent = std::function<void(TObject* sender, bool& done)>;
using TExceptionEvent = std::function<void(TObject* sender, const std::exception& error)>;

// Message box buttons, icons and answers.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// The program's own icon (its window icon) instead of a standard one.
constexpr unsigned MB_USERICON = 0x80;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDRETRY = 4;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// How the program names itself to the desktop. IconRenderings are embedded PNG renderings of the
// window icon, one per size.
struct TProgramIdentity {
    std::string Name;
    std::string Version;
    std::string DesktopId;
    std::vector<TIconRendering> IconRenderings;
};

using TMessageBoxHandler = std::function<int(const std::string& text, const std::string& caption, unsigned flags)>;
using TAnnouncementHandler = std::function<void(const TControl* control, const std::string& text)>;

// The running program: owns the forms, runs the event loop, announces idle moments,
// tracks the control under the pointer and reports errors.
class TApplication : public TComponent {
    LAYER_CLASS(TApplication, TComponent)
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    void Initialize();
    // Name, version, desktop entry and the window icon every window shows.
    void SetIdentity(const TProgramIdentity& identity);
    // The version of the toolkit the program runs on.
    static std::string ToolkitVersion();
    // Creates a form owned by the application, with any further constructor arguments; the first
    // one becomes the main form.
    template <class T, class... Arguments>
    void CreateForm(T*& reference, Arguments&&... arguments)
    {
        reference = new T(this, std::forward<Arguments>(arguments)...);
        if (!FMainForm)
            FMainForm = reference;
    }
    // Shows the main form and processes messages until the application terminates.
    int Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    TForm* MainForm() const { return FMainForm; }

    TIdleEvent OnIdle;
    TExceptionEvent OnException;
    // The standard error report: OnException when assigned, else a message box and stderr.
    void HandleException(TObject* sender, const std::exception& error);
    void HandleCurrentException(TObject* sender);
    // A fault found while a window paints, reported through HandleException once the paint is
    // over (a dialog opened inside a paint would paint recursively), and only the first time:
    // a paint that fails fails again at every repaint.
    void HandlePaintException(const std::exception& error);
    // A modal message box; the message box handler answers it instead when there is one.
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);
    // Whether a message box or another modal dialog (file, print) waits for the user now.
    bool ModalOpen() const;
    // Runs the action now when no modal dialog is open, else from the event loop once none is, so
    // that what arrives from outside never changes the program behind a dialog's back.
    void RunWhenNoModal(std::function<void()> action);
    // Runs what a key press does (Enter or Esc on a button, Space): a window that takes the
    // keyboard meanwhile marks where it is, as after Tab.
    void RunKeyboardAction(const std::function<void()>& action);
    bool KeyboardActionRunning() const { return FKeyboardActions > 0; }
    // Hears what is announced to screen readers, besides them; an empty listener hears nothing.
    const TAnnouncementHandler& AnnouncementListener() const { return FAnnouncementListener; }
    void SetAnnouncementListener(TAnnouncementHandler listener) { FAnnouncementListener = std::move(listener); }
    // Answers message boxes in place of the user, who then sees none; an empty handler shows them again.
    void SetMessageBoxHandler(TMessageBoxHandler handler) { FMessageBoxHandler = std::move(handler); }
    // Where the keyboard went, held for screen readers until the event that moved it is handled.
    TFocusReports* FocusReports() const { return FFocusReports.get(); }

    // Processes pending events without waiting.
    void ProcessMessages();
    // One idle step: pointer entry and exit, then OnIdle. The loop runs it when its queue empties.
    void Idle();
    // Whether the window system tells and obeys where windows are (X does; Wayland does not), as the
    // screen's desktop says. Without it the pointer is followed through the windows' own pointer
    // events, never a screen position.
    bool WindowPositionsKnown() const;
    // Without known positions: the form whose window the last pointer event went to, while the
    // pointer has not left it.
    TForm* PointerForm() const;
    // Without known positions: hands the keyboard to a form the compositor gives none.
    void GiveKeyboard(TForm* form);
    void ControlDestroyed(TControl* control);
    void FormDestroyed(TForm* form);

    // Counts a timer the system grants; false when the desktop's limit (none on the window systems
    // the program knows) is reached.
    bool AcquireTimer();
    void ReleaseTimer();

private:
    friend struct TestSeam;
    void TrackPointer();
    void InstallIdleHook();
    TControl* ControlUnderPointer() const;

    std::unique_ptr<QApplication> FQtApplication;
    std::unique_ptr<TFocusReports> FFocusReports;
    std::unique_ptr<TScreen> FScreen;
    std::unique_ptr<QObject> FIdleHook;
    std::unique_ptr<TWindowWatch> FWindowWatch;
    TForm* FMainForm = nullptr;
    TControl* FMouseControl = nullptr;
    bool FTerminated = false;
    TMessageBoxHandler FMessageBoxHandler;
    int FMessageBoxesOpen = 0;
    std::set<std::string> FPaintFaults;
    std::vector<std::function<void()>> FAfterModal;
    std::unique_ptr<QTimer> FModalWatch;
    int FKeyboardActions = 0;
    TAnnouncementHandler FAnnouncementListener;
    int FTimersInUse = 0;
};

extern TApplication* Application;

// Runs a call that arrives from Qt: a signal, an event, a timer tick or an accessibility action. Qt
// cannot carry an exception through its event loop, so one is reported here through the application's
// standard handler, naming the sender; with no application object (before it exists or after it has
// gone) the report goes to stderr. The call is abandoned either way and the program goes on.
void CallGuarded(TObject* sender, const std::function<void()>& call);
// CallGuarded for a paint: a fault is reported after the paint (TApplication::HandlePaintException).
void CallGuardedPainting(const std::function<void()>& paint);

// TApplication::RunKeyboardAction of the application object; without one the action just runs.
void RunKeyboardAction(const std::function<void()>& action);
