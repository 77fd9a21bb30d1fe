/*
 * Puts together the technical-support window. The constructor fills the text template with the
 * company name and calling details, has one helper create the memo and the other the button, and
 * then fits the client area around them. The memo must be built with its fixed bounds before the
 * button is placed below it, and the final height is read back from the button.
 */
#include "controls/TechForm.h"

#include "framework/kernel/Button.h"
#include "framework/widgets/Memo.h"

namespace {

constexpr int MemoWidth = 305;
constexpr int MemoHeight = 89;
constexpr int CloseButtonWidth = 73;
constexpr int CloseButtonHeight = 25;

}

std::string TechSupportText(const std::string& companyName, const std::string& callHow)
{
    return "There are several ways to get technical support. First and fastest is to skim the relevant sections "
           "of the manual. However, some questions require personal assistance, and "
           + companyName + " stands ready to provide that help. You can call us " + callHow
           + " for any of your product questions.\r\n\r\n"
             "In order to provide the best and fastest support possible, we ask that you be at your computer "
             "when you call, and have the "
           + companyName + " product manual and Orvelle CD at hand.";
}

TTechForm::TTechForm(TComponent* owner, const std::string& companyName, const std::string& callHow) : TForm(owner)
{
    SetName("TechForm");
    SetCaption("Technical Support");
    SetFormStyle(fsStayOnTop);
    SetPosition(poDefaultPosOnly);
    BuildMemo(TechSupportText(companyName, callHow));
    BuildCloseButton();
    // The client area holds the two controls with no margin; the memo takes any growth.
    SetClientWidth(MemoWidth);
    // The button starts at 89 + 8 = 97 and is 25 high, so the client height becomes 122.
    SetClientHeight(CloseButton->Top() + CloseButton->Height());
    TechMemo->SetAnchors(akLeft | akTop | akRight | akBottom);
    // With a client width of 305 this gives (305 - 73) / 2 = 116.
    CloseButton->SetLeft((ClientWidth() - CloseButtonWidth) / 2);
    CloseButton->SetAnchors(akBottom);
}

void TTechForm::BuildMemo(const std::string& text)
{
    TechMemo = new TMemo(this);
    TechMemo->SetName("TechMemo");
    TechMemo->SetParent(this);
    TechMemo->SetBounds(0, 0, MemoWidth, MemoHeight);
    TechMemo->SetReadOnly(true);
    TechMemo->SetScrollBars(ssVertical);
    TechMemo->SetWordWrap(true);
    TechMemo->Lines().SetText(text);
    TechMemo->SetAccessibleName("Technical support contacts");
}

void TTechForm::BuildCloseButton()
{
    CloseButton = new TButton(this);
    CloseButton->SetName("CloseButton");
    CloseButton->SetParent(this);
    // The left edge is only passed through here; the constructor centres the button once the
    // client width is set.
    CloseButton->SetBounds(CloseButton->Left(), MemoHeight + 8, CloseButtonWidth, CloseButtonHeight);
    CloseButton->SetCancel(true);
    CloseButton->SetCaption("Close");
    CloseButton->SetTabOrder(0);
}
