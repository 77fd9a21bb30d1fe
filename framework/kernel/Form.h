#pragma once

#include "framework/kernel/Desktop.h"
#include "framework/kernel/WinControl.h"

#include <optional>

class QKeyEvent;
class QMainWindow;
class TMainMenu;
class TButton;

// Sent to each control placed directly on a shown form whenever the form has been shown or has
// taken a new size, before it paints: controls that place themselves by the form's size do it
// here, so that the first frame on the screen is already the final one.
constexpr unsigned CM_FORMLAIDOUT = CM_BASE + 64;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = std::function<void(TObject* sender, TCloseAction& action)>;

// A top-level window: Left, Top, Width and Height are its outer frame, the client area lies
// below the menu bar. Closing hides it unless its close event decides otherwise.
class TForm : public TCustomControl {
    LAYER_CLASS(TForm, TCustomControl)
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int width);
    void SetClientHeight(int height);

    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    bool Showing() const override;
    void SetConstraints(const TSizeConstraints& constraints) override;

    TFormBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TFormBorderStyle style);
    TFormStyle FormStyle() const { return FFormStyle; }
    void SetFormStyle(TFormStyle style);
    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }
    // A form that follows the main form is, where the window system places windows itself
    // (Wayland), shown as a popup of the main window: its Left and Top are then taken from the main
    // window's top-left corner instead of the screen's. Under X nothing changes.
    void SetFollowsMainForm(bool follows);
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool autoScroll) { FAutoScroll = autoScroll; }
    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* menu);
    TButton* DefaultButton() const;
    TButton* CancelButton() const;
    bool Active() const;

    void Close();
    void SetFocus() override;
    // Brings the window back to the user: shown, no longer minimised, raised and focused.
    void Restore();
    // Raises the shown window above the application's other windows.
    void BringToFront() override;

    TNotifyEvent OnCreate;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;

    bool QtEvent(QWidget* source, IBridge* bridge, QEvent* event) override;
    // The window itself is named by its caption in the accessibility tree; its client area is
    // a plain unnamed part of it, so the window is not listed twice.
    TAccessibleRole AccessibleRole() const override { return arClient; }
    std::string AccessibleName() const override { return {}; }

protected:
    QWidget* ClientWidget() const override { return FClient; }
    void UpdateWidgetGeometry() override;
    void TextChanged() override;
    // Runs OnCreate once the form and its definition are complete.
    void DoCreate();
    virtual void DoClose(TCloseAction& action);
    // The shown window's frame has become known or changed, so its outer size is now true.
    virtual void FrameChanged() {}

private:
    friend struct TestSeam;
    QMainWindow* Window() const;
    int MenuBarHeight() const;
    void SyncFromWindow();
    void AnnounceLayout();
    void ApplyWindowFlags();
    void PlaceOnShow();
    void FitOnScreen();
    bool ShownAsPopup() const;
    void AttachToMainForm();
    bool HandleKey(QEvent* event);
    bool OpenMainMenuFor(const QKeyEvent* key);
    TButton* FindButton(bool defaultButton) const;
    void Activated(bool active);

    QWidget* FClient;
    // The frame's extent around the client area and menu bar, known once the window is framed.
    TFrameMargins FFrame;
    TFormBorderStyle FBorderStyle = bsSizeable;
    TFormStyle FFormStyle = fsNormal;
    TPosition FPosition = poDesigned;
    TWindowState FWindowState = wsNormal;
    bool FAutoScroll = true;
    bool FFollowsMainForm = false;
    bool FPlaced = false;
    bool FSyncing = false;
    TMainMenu* FMenu = nullptr;
};
