#pragma once

#include "controls/HighlightLooks.h"
#include "framework/graphics/Bitmap.h"
#include "framework/kernel/Control.h"
#include "framework/kernel/Form.h"
#include "framework/core/FreeWatch.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TBoardImage;
class TClassRegistry;
class TMainMenu;
class TMenuItem;
class TPopupForm;
class TRadioPanel;

// The first parameter of entry and exit messages that one linked highlight passes to another.
constexpr std::uintptr_t PassedOnMarker = 1;

// A translucent ring over one spot of the board picture. Hovering it shows a popup window with
// its radio panel, clicking it keeps the popup open, and it lists itself in the main menu.
class TBoardHighlight : public TGraphicControl {
    LAYER_CLASS(TBoardHighlight, TGraphicControl)
public:
    explicit TBoardHighlight(TComponent* owner);
    ~TBoardHighlight() override;

    bool CreatePopup() const { return FCreatePopup; }
    void SetCreatePopup(bool createPopup) { FCreatePopup = createPopup; }
    THighlightType HighlightType() const { return FHighlightType; }
    void SetHighlightType(THighlightType kind);
    TRadioPanel* RadioPanel() const { return FRadioPanel.Get(); }
    // Refuses a panel that a highlight not linked with this one already uses.
    void SetRadioPanel(TRadioPanel* panel);
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title);
    // The title without "&" marks: the popup's caption.
    const std::string& DisplayTitle() const { return FDisplayTitle; }
    // The title reduced to an identifier: the stem of the menu entry's name.
    const std::string& NameStem() const { return FNameStem; }

    TColor KindColor() const { return FKind.Color; }
    float RestingOpacity() const { return FKind.Resting; }
    float GlowOpacity() const { return FKind.Glow; }
    float LitOpacity() const { return FKind.Lit; }

    bool Lit() const { return FLit; }
    void SetLit(bool lit);
    bool Active() const { return FActive; }
    void SetActive(bool active);
    bool Pinned() const { return FPinned; }
    void SetPinned(bool pinned);
    TPopupForm* Popup() const { return FPopup; }
    TMainMenu* Menu() const { return FMenu.Get(); }
    bool LooksBuilt() const { return FLooksBuilt; }
    const TBitmap& Look(THighlightLook look) const;
    // Highlights on the same board image with equal title and kind, this one included, in
    // the board's child order; none when the parent is not a board image.
    std::vector<TBoardHighlight*> LinkedHighlights() const;

    // Captures the three looks from what the canvas shows at its origin and blends in the ring.
    void BuildLooks(TCanvas& source);
    // The board beneath was drawn at another size: the looks are captured again at the next paint.
    void ForgetLooks();

    // Entry and exit light the highlight and show or close its popup; a first parameter of
    // PassedOnMarker marks a message passed on from a linked highlight.
    void WndProc(TMessage& message) override;
    // OnClick, then the popup stays open.
    void Click() override;
    // Follows the popup's activation for the linked group, bringing each to the front.
    void SetPopupActive(bool active);
    // The popup's "Previous" and "Next" buttons: close it and open the popup of the neighbouring
    // entry in the kind's menu group, wrapping at both ends.
    void PreviousClick(TObject* sender);
    void NextClick(TObject* sender);

    // Takes the board image's menu and adds the entries, once: at the first paint, or earlier
    // when the board is shown, so that a highlight outside the window is listed too.
    void ListInMenu();
    void CheckMenuEntry(bool checked);

    // Tab reaches every circle; Space and Enter press it as a click would.
    bool KeyboardReachable() const override { return true; }
    // A checkable button named as its menu entry reads, checked while its own popup is open and pinned.
    TAccessibleRole AccessibleRole() const override { return arPushButton; }
    std::string AccessibleName() const override;
    std::string AccessibleDescription() const override;
    unsigned AccessibleState() const override;
    // As the pointer would: arrives, clicks and moves away.
    void AccessiblePress() override;

    static std::string StripAccelerators(std::string_view title);
    static std::string MakeNameStem(std::string_view title);
    static void RegisterClass(TClassRegistry& registry);

protected:
    void Paint() override;

private:
    // The popup's "Done" button closes it.
    friend class TPopupForm;
    void DoneClick(TObject* sender);
    // Keeps the popups of the linked group open, checks the menu entry and focuses the popups.
    void PinPopup();
    // Shows the popup, built on first use; one shown again after it was hidden is not pinned.
    void ShowPopup();
    // The popup's close event: unchecks the entry and unlights the linked group.
    void PopupClosed(TObject* sender, TCloseAction& action);
    void Unlight() { SetLit(false); }
    // Adds the kind's group entry to the menu when missing, and under it one entry per linked group.
    void AddMenuEntries();
    // A checked entry closes the popup; an unchecked one, or any other sender, opens it pinned.
    void MenuEntryClick(TObject* sender);
    void LinkPanel(TRadioPanel* panel);
    // Before destruction: leaves the panel, the menu and the entry to their owners, unharmed.
    void LetGoOfOthers();
    void FirstPaintSetup();
    TBoardImage* BoardImage() const;
    bool IsLinkedWith(const TControl* control) const;
    void MouseEnter(std::uintptr_t marker);
    void MouseLeave(std::uintptr_t marker);
    void PassOn(unsigned msg);
    void ApplyActive(bool active);
    void BuildPopup();
    void Step(int delta);
    bool PanelTakenByOther(TRadioPanel* panel) const;

    TBitmap FLooks[3];
    THighlightType FHighlightType = htSettings;
    TKindLook FKind = KindLookOf(htSettings);
    bool FLit = false;
    TPopupForm* FPopup = nullptr;
    std::string FTitle;
    std::string FDisplayTitle;
    std::string FNameStem;
    bool FLooksBuilt = false;
    bool FListedInMenu = false;
    bool FCreatePopup = true;
    bool FPinned = false;
    bool FActive = false;
    // The panel, the menu and the menu entry made here belong to others and may go first.
    TWatched<TRadioPanel> FRadioPanel;
    TWatched<TMainMenu> FMenu;
    TWatched<TMenuItem> FEntry;
};
