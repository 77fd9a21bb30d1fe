#include "controls/SetupSupporter.h"

#include "controls/HelpDocument.h"
#include "controls/HelpForm.h"
#include "controls/TechForm.h"
#include "framework/Application.h"
#include "framework/Button.h"
#include "framework/ClassRegistry.h"
#include "framework/Exceptions.h"
#include "framework/Form.h"
#include "framework/FormReader.h"
#include "framework/Label.h"

#include <limits>

namespace {

constexpr unsigned TimerId = 1;
constexpr unsigned TimerInterval = 100;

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
}

void TSetupSupporter::SetOnBeginCalib(TNotifyEvent event)
{
    FOnBeginCalib = std::move(event);
    UpdateTimer();
}

void TSetupSupporter::AppIdle(TObject* sender, bool&)
{
    // Runs once: whatever handler the application holds is removed before anything is built.
    auto* application = dynamic_cast<TApplication*>(sender);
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
        found = BuildCardList();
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
    HeaderLabel->Font().SetName("Tahoma");
    HeaderLabel->Font().SetSize(18);
    HeaderLabel->Font().SetStyle(fsBold);
    HeaderLabel->Font().SetColor(clBlack);
}

bool TSetupSupporter::BuildCardList()
{
    // The installed-cards window and its File-menu entry are not built yet: the result is "found".
    return true;
}

std::string TSetupSupporter::HeadingCaption(const std::string& cardName, bool series, bool found)
{
    if (found)
        return cardName + (series ? " Series" : "") + " Settings Program";
    return "No " + cardName + (series ? " Series Card" : "") + " Found";
}

void TSetupSupporter::CloseButtonClick(TObject* sender)
{
    auto* control = dynamic_cast<TControl*>(sender);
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
    try {
        TimerTick();
    } catch (...) {
        Application->HandleCurrentException(this);
    }
}

void TSetupSupporter::TimerTick()
{
    if (!FHelpPending) {
        CalibrationTick();
        return;
    }
    HelpForm->Show();
    FHelpPending = false;
    UpdateTimer();
}

void TSetupSupporter::CalibrationTick()
{
    // Calibration runs are not driven by this component yet: a tick without pending help does nothing.
}

void TSetupSupporter::RegisterClass(TClassRegistry& registry)
{
    using S = TSetupSupporter;
    registry.Register<S>("TSetupSupporter", "TComponent")
        .Property<S>("CompanyName", [](S& s, const FormValue& v, TReader& r) { s.SetCompanyName(r.String(v)); })
        .Property<S>("CardNameA", [](S& s, const FormValue& v, TReader& r) { s.SetCardNameA(r.String(v)); })
        .Property<S>("CardNameB", [](S& s, const FormValue& v, TReader& r) { s.SetCardNameB(r.String(v)); })
        .Property<S>("UseCardNameB", [](S& s, const FormValue& v, TReader& r) { s.SetUseCardNameB(r.Bool(v)); })
        .Property<S>("CallHow", [](S& s, const FormValue& v, TReader& r) { s.SetCallHow(r.String(v)); })
        .Property<S>("MultiPort", [](S& s, const FormValue& v, TReader& r) { s.SetMultiPort(r.Bool(v)); })
        .Property<S>("Channels", [](S& s, const FormValue& v, TReader& r) { s.SetChannels(ByteValue(v, r)); })
        .Property<S>("ChangeButtons", [](S& s, const FormValue& v, TReader& r) { s.SetChangeButtons(r.Bool(v)); })
        .Property<S>("bSeries", [](S& s, const FormValue& v, TReader& r) { s.SetbSeries(r.Bool(v)); })
        .Property<S>("OnBeginCalib", [](S& s, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&s](TNotifyEvent e) { s.SetOnBeginCalib(std::move(e)); }); })
        .Property<S>("OnGetCardString", [](S& s, const FormValue& v, TReader& r) {
            r.Event<TPCIEvent>(v, [&s](TPCIEvent e) { s.OnGetCardString = std::move(e); }); })
        .Property<S>("OnGetCalibString", [](S& s, const FormValue& v, TReader& r) {
            r.Event<TCalibEvent>(v, [&s](TCalibEvent e) { s.OnGetCalibString = std::move(e); }); })
        .Property<S>("OnStopButtonClick", [](S& s, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&s](TNotifyEvent e) { s.OnStopButtonClick = std::move(e); }); })
        .Property<S>("OnStartButtonClick", [](S& s, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&s](TNotifyEvent e) { s.OnStartButtonClick = std::move(e); }); });
}
