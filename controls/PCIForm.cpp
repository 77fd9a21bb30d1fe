/*
 * Builds a small window that stays on top, with a read-only text area above a "Close" button. The
 * constructor creates both controls first, then sizes the client area from their bounds, and sets
 * the anchors last, so that the initial sizing does not move or stretch them.
 */
#include "controls/PCIForm.h"

#include "framework/kernel/Button.h"
#include "framework/widgets/Memo.h"

namespace {

constexpr TRect MemoBounds = {0, 0, 305, 89};
// Written as left plus width and top plus height, since a TRect holds its right and bottom edges.
// The top leaves a gap of 8 below the memo's bottom at 89.
constexpr TRect CloseButtonBounds = {115, 97, 115 + 73, 97 + 25};

}

TPCIForm::TPCIForm(TComponent* owner, const std::string& cardName) : TForm(owner)
{
    SetName("PCIForm");
    SetCaption(cardName + " Cards installed");
    SetFormStyle(fsStayOnTop);
    SetPosition(poDefaultPosOnly);
    BuildMemo();
    BuildCloseButton();
    // The client area holds the two controls with no margin; the list takes any growth and the
    // button keeps its distance from the bottom edge.
    SetClientWidth(MemoBounds.Right);
    SetClientHeight(CloseButtonBounds.Bottom);
    PCIMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    CloseButton->SetAnchors(akBottom);
}

void TPCIForm::BuildMemo()
{
    PCIMemo = new TMemo(this);
    PCIMemo->SetName("PCIMemo");
    PCIMemo->SetParent(this);
    PCIMemo->SetBounds(MemoBounds.Left, MemoBounds.Top, MemoBounds.Width(), MemoBounds.Height());
    PCIMemo->Font().SetFace("Tahoma", 10, fsBold);
    PCIMemo->SetReadOnly(true);
    PCIMemo->SetScrollBars(ssVertical);
}

void TPCIForm::BuildCloseButton()
{
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetParent(this);
    CloseButton->SetBounds(CloseButtonBounds.Left, CloseButtonBounds.Top, CloseButtonBounds.Width(),
                           CloseButtonBounds.Height());
    CloseButton->SetCancel(true);
    CloseButton->SetCaption("Close");
    // The memo is created first; this puts the button ahead of it in the tab order.
    CloseButton->SetTabOrder(0);
}
