#include "controls/SetupSupporter.h"

#include "controls/HelpDocument.h"
#include "controls/HelpForm.h"
#include "controls/PCIForm.h"
#include "controls/TechForm.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/core/Exceptions.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Memo.h"
#include "framework/kernel/Menus.h"

#include <limits>

namespace {

constexpr unsigned TimerId = 1;
constexpr unsigned TimerInterval = 100;

// AppIdle bound to one component; the component recognises itself in it when it goes.
struct TBoundAppIdle {
    TSetupSupporter* Supporter;
    void operator()(TObject* sender, bool& done) const { Supporter->AppIdle(sender, done); }
};

std::uint8_t ByteValue(const FormValue& value, TReader& reader)
{
    const int number = reader.Int(value);
    if (number < 0 || number > std::numeric_limits<std::uint8_t>::max())
        throw EReadError(value.line, "A number from 0 to 255 was expected.");
    return static_cast<std::uint8_t>(number);
}

}

TSetupSupporter::TSetupSupporter(TComponent* owner)
    : TComponent(owner), FTimerWindow([this](TMessage& message) { TimerWndProc(message); })
{
}

TSetupSupporter::~TSetupSupporter()
{
    // Nothing may be pending any more, so UpdateTimer only stops the timer and cannot fail.
    FCalibrating = false;
    FHelpPending = false;
    UpdateTimer();
    // Hooked but never run, the handler would call into a destroyed component at the next idle moment.
    if (Application) {
        const auto* hooked = Application->OnIdle.target<TBoundAppIdle>();
        if (hooked && hooked->Supporter == this)
            Application->OnIdle = nullptr;
    }
}

TIdleEvent TSetupSupporter::IdleHandler()
{
    return TBoundAppIdle{this};
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent event)
{
    FOnBeginCalib = std::move(event);
    UpdateTimer();
}

void TSetupSupporter::AppIdle(TObject* sender, bool&)
{
    // Runs once: whatever handler the application holds is removed before anything is built.
    auto* application = LayerCast<TApplication>(sender);
    if (!application)
        application = Application;
    application->OnIdle = nullptr;
    BuildWindows();
}

void TSetupSupporter::BuildWindows()
{
    const std::string cardName = CardName();
    TForm* main = Application->MainForm();
    if (!main)
        throw Exception("The support windows need the application's main window, and there is none.");
    BuildHeaderLabel(main);
    HelpForm = new THelpForm(main, BuildHelpDocument({FCompanyName, cardName, FbSeries, FMultiPort,
                                                      static_cast<bool>(OnGetCardString)}));
    TechForm = new TTechForm(main, FCompanyName, FCallHow);
    TechForm->CloseButton->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };
    bool found = true;
    if (OnGetCardString)
        found = BuildCardList(main, cardName);
    HeaderLabel->SetCaption(HeadingCaption(cardName, FbSeries, found));
    FHelpPending = true;
    UpdateTimer();
}

void TSetupSupporter::BuildHeaderLabel(TForm* main)
{
    HeaderLabel = new TLabel(main);
    HeaderLabel->SetName("HeaderLabel");
    HeaderLabel->SetParent(main);
    HeaderLabel->SetAlign(alTop);
    HeaderLabel->SetAlignment(taCenter);
    // A window narrower than the heading (a small screen at a large scale) shows it on two lines.
    HeaderLabel->SetWordWrap(true);
    HeaderLabel->Font().SetFace("Tahoma", 18, fsBold);
    HeaderLabel->Font().SetColor(clBlack);
}

bool TSetupSupporter::BuildCardList(TForm* main, const std::string& cardName)
{
    AddCardListMenuEntry(main, cardName);
    PCIForm = new TPCIForm(main, cardName);
    PCIForm->CloseButton->OnClick = [this](TObject* sender) { CloseButtonClick(sender); };
    // On screen before the driver is asked, so the host's handlers already find it there.
    PCIForm->Show();
    const bool found = ListCards();
    if (!found)
        PCIForm->PCIMemo->Lines().SetText("No Card Found");
    return found;
}

void TSetupSupporter::AddCardListMenuEntry(TForm* main, const std::string& cardName)
{
    TMainMenu* menu = main->Menu();
    if (!menu)
        return;
    TMenuItem* top = menu->Items();
    for (int index = 0; index < top->Count(); ++index) {
        TMenuItem* file = top->Items(index);
        if (file->Caption() != "&File")
            continue;
        auto* entry = new TMenuItem(file);
        entry->SetName("DisplayPCI");
        entry->SetCaption("Display " + cardName + " Cards Installed");
        entry->OnClick = [this](TObject* sender) { ShowCardList(sender); };
        file->Insert(0, entry);
        return;
    }
}

bool TSetupSupporter::ListCards()
{
    // Without the complete driver there is nothing to count: the list says that no card was found.
    FDriver.BindDriver();
    if (!FDriver.DriverAvailable())
        return false;
    const std::int32_t count = FDriver.GetNumCards();
    if (count <= 0)
        return false;
    TStrings& lines = PCIForm->PCIMemo->Lines();
    lines.Clear();
    bool found = false;
    for (int index = 0; index < count; ++index) {
        const std::string text = OnGetCardString(this, index);
        if (text.empty())
            continue;
        lines.Add(text);
        found = true;
    }
    return found;
}

void TSetupSupporter::ShowCardList(TObject*)
{
    if (PCIForm)
        PCIForm->Show();
}

std::string TSetupSupporter::HeadingCaption(const std::string& cardName, bool series, bool found)
{
    if (found)
        return cardName + (series ? " Series" : "") + " Settings Program";
    return "No " + cardName + (series ? " Series Card" : "") + " Found";
}

void TSetupSupporter::CloseButtonClick(TObject* sender)
{
    auto* control = LayerCast<TControl>(sender);
    if (TForm* window = control ? control->ParentForm() : nullptr)
        window->Hide();
}

void TSetupSupporter::UpdateTimer()
{
    FTimerWindow.KillTimer(TimerId);
    if ((FCalibrating || FHelpPending) && !FTimerWindow.SetTimer(TimerId, TimerInterval))
        throw EOutOfResources("Not enough timers available");
}

void TSetupSupporter::SetCalibrating(bool calibrating)
{
    if (calibrating == FCalibrating)
        return;
    FCalibrating = calibrating;
    UpdateTimer();
}

void TSetupSupporter::TimerWndProc(TMessage& message)
{
    if (message.Msg != WM_TIMER) {
        TTimerWindow::DefWindowProc(message);
        return;
    }
    // A failing tick is reported and the timer goes on; the flags keep their state for the next tick.
    CallGuarded(this, [this] { TimerTick(); });
}

void TSetupSupporter::TimerTick()
{
    if (!FHelpPending) {
        // The timer only runs for a pending help or a run; a tick delivered by hand outside a run does nothing.
        if (FCalibrating)
            CalibrationTick();
        return;
    }
    // The help, a stay-on-top window, would cover a message box that waits for an answer (a bad
    // settings file named at start): it comes at the first tick after the box has gone.
    if (Application->ModalOpen())
        return;
    HelpForm->Show();
    FHelpPending = false;
    UpdateTimer();
}

void TSetupSupporter::CalibrationTick()
{
    if (FOnBeginCalib)
        FOnBeginCalib(this);
    if (!OnGetCalibString) {
        // The timer stops before the box opens, so no tick runs while it is up.
        SetCalibrating(false);
        Application->MessageBox("Error: calibration begun, but OnGetCalibString isn't assigned.",
                                "OnGetCalibString Not Assigned",
                                MB_OK | MB_ICONWARNING | MB_TOPMOST | MB_SETFOREGROUND);
        RestoreStartButtons();
        return;
    }
    for (const TCalibGroup& group : FCalibGroups)
        group.HideForRun();
    // The host clears it as soon as one channel reads correctly.
    bool itsAllBad = true;
    for (int channel = 0; channel < FChannels; ++channel) {
        const auto number = static_cast<std::uint8_t>(channel);
        ShowChannelText(number, OnGetCalibString(this, number, itsAllBad));
    }
    if (itsAllBad)
        ReportTotalFailure();
}

void TSetupSupporter::ReportTotalFailure()
{
    SetCalibrating(false);
    const int answer = Application->MessageBox(
        "Total A/D failure. The card may not be installed, or it may be installed at a different base address.",
        "Total A/D failure", MB_RETRYCANCEL | MB_ICONWARNING | MB_DEFBUTTON2 | MB_TOPMOST | MB_SETFOREGROUND);
    if (answer == IDRETRY)
        SetCalibrating(true);
    else
        RestoreStartButtons();
}

void TSetupSupporter::ShowChannelText(std::uint8_t channel, const std::string& text)
{
    const std::string line = "Channel " + std::to_string(channel) + "\t" + text;
    for (const TCalibGroup& group : FCalibGroups)
        group.PutChannelLine(channel, line);
}

void TSetupSupporter::RestoreStartButtons()
{
    if (FChangeButtons) {
        for (const TCalibGroup& group : FCalibGroups)
            group.RestoreStartButton(OnStartButtonClick);
    }
    SetCalibrating(false);
}

void TSetupSupporter::AddCalibGroup(TMemo** list, TButton** button, TControl** hide)
{
    if (FCalibGroups.size() >= static_cast<size_t>(MaxCalibGroups))
        throw Exception("No more calibration groups can be added: a support component holds at most "
                        + std::to_string(MaxCalibGroups) + ".");
    FCalibGroups.emplace_back(list, button, hide);
}

void TSetupSupporter::RegisterClass(TClassRegistry& registry)
{
    using S = TSetupSupporter;
    registry.Register<S>()
        .String("CompanyName", &S::SetCompanyName)
        .String("CardNameA", &S::SetCardNameA)
        .String("CardNameB", &S::SetCardNameB)
        .Bool("UseCardNameB", &S::SetUseCardNameB)
        .String("CallHow", &S::SetCallHow)
        .Bool("MultiPort", &S::SetMultiPort)
        .Property("Channels", [](S& s, const FormValue& v, TReader& r) { s.SetChannels(ByteValue(v, r)); })
        .Bool("ChangeButtons", &S::SetChangeButtons)
        .Bool("bSeries", &S::SetbSeries)
        .Event("OnBeginCalib", &S::SetOnBeginCalib)
        .Event("OnGetCardString", &S::OnGetCardString)
        .Event("OnGetCalibString", &S::OnGetCalibString)
        .Event("OnStopButtonClick", &S::OnStopButtonClick)
        .Event("OnStartButtonClick", &S::OnStartButtonClick);
}
