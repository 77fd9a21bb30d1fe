#pragma once

#include "controls/CalibGroup.h"
#include "driver/DriverBinding.h"
#include "framework/kernel/Application.h"
#include "framework/core/Component.h"
#include "framework/kernel/TimerWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TButton;
class TClassRegistry;
class TControl;
class TForm;
class THelpForm;
class TLabel;
class TMemo;
class TPCIForm;
class TTechForm;

// Supplies the text of one installed card.
using TPCIEvent = std::function<std::string(TObject* sender, int cardIndex)>;
// Supplies the text of one calibration channel; the host clears itsAllBad when the channel reads correctly.
using TCalibEvent = std::function<std::string(TObject* sender, std::uint8_t channel, bool& itsAllBad)>;

// The support component: at the first idle moment it builds the heading label on the main window,
// the help and technical-support windows and, when the host supplies card texts, the card list;
// its 100 ms timer then shows the help once and later paces calibration runs.
// A calibration run asks the host for one text per channel at every tick and writes the texts
// into the host's channel lists; the host adds its groups of controls and starts and stops runs.
class TSetupSupporter : public TComponent {
    LAYER_CLASS(TSetupSupporter, TComponent)
public:
    explicit TSetupSupporter(TComponent* owner);
    // Stops the timer and takes its idle handler off the application if it is still hooked;
    // the windows it built belong to the main window.
    ~TSetupSupporter() override;

    const std::string& CompanyName() const { return FCompanyName; }
    void SetCompanyName(const std::string& name) { FCompanyName = name; }
    const std::string& CardNameA() const { return FCardNameA; }
    void SetCardNameA(const std::string& name) { FCardNameA = name; }
    const std::string& CardNameB() const { return FCardNameB; }
    void SetCardNameB(const std::string& name) { FCardNameB = name; }
    bool UseCardNameB() const { return FUseCardNameB; }
    void SetUseCardNameB(bool use) { FUseCardNameB = use; }
    // CardNameB while UseCardNameB is set, else CardNameA.
    const std::string& CardName() const { return FUseCardNameB ? FCardNameB : FCardNameA; }
    const std::string& CallHow() const { return FCallHow; }
    void SetCallHow(const std::string& callHow) { FCallHow = callHow; }
    bool MultiPort() const { return FMultiPort; }
    void SetMultiPort(bool multiPort) { FMultiPort = multiPort; }
    std::uint8_t Channels() const { return FChannels; }
    void SetChannels(std::uint8_t channels) { FChannels = channels; }
    bool ChangeButtons() const { return FChangeButtons; }
    void SetChangeButtons(bool change) { FChangeButtons = change; }
    bool bSeries() const { return FbSeries; }
    void SetbSeries(bool series) { FbSeries = series; }

    const TNotifyEvent& OnBeginCalib() const { return FOnBeginCalib; }
    // Stores the event and re-evaluates whether the timer runs.
    void SetOnBeginCalib(TNotifyEvent event);
    TPCIEvent OnGetCardString;
    TCalibEvent OnGetCalibString;
    TNotifyEvent OnStopButtonClick;
    TNotifyEvent OnStartButtonClick;

    // What BuildWindows builds; empty until then.
    TLabel* HeaderLabel = nullptr;
    TPCIForm* PCIForm = nullptr;
    THelpForm* HelpForm = nullptr;
    TTechForm* TechForm = nullptr;

    // The application's idle handler: unhooks itself from the application, then builds the windows.
    void AppIdle(TObject* sender, bool& done);
    // AppIdle bound to this component, for the host to hook to the application's idle event.
    TIdleEvent IdleHandler();
    // Hides the window that holds the sending control.
    void CloseButtonClick(TObject* sender);
    // The card list's File-menu entry: shows the installed-cards window, in front.
    void ShowCardList(TObject* sender);

    // The most calibration groups a host can add.
    static constexpr int MaxCalibGroups = 256;
    // Adds a group of the host's variables that show a run; throws once the list is full.
    void AddCalibGroup(TMemo** list, TButton** button, TControl** hide);
    const std::vector<TCalibGroup>& CalibGroups() const { return FCalibGroups; }
    // Starts the run's ticks.
    void StartCalibration() { SetCalibrating(true); }
    bool Calibrating() const { return FCalibrating; }
    // Ends the run as a total failure's Cancel does: restores the start buttons and stops the ticks.
    void StopCalibration() { RestoreStartButtons(); }

    // The heading label's wording for the card name and whether a card was found.
    static std::string HeadingCaption(const std::string& cardName, bool series, bool found);
    // The hidden window that receives the timer's ticks; tests deliver ticks through it.
    TTimerWindow& TimerWindow() { return FTimerWindow; }

    static void RegisterClass(TClassRegistry& registry);

private:
    void BuildWindows();
    void BuildHeaderLabel(TForm* main);
    // Adds the File-menu entry, builds the installed-cards window and lists the cards;
    // true when a card was found.
    bool BuildCardList(TForm* main, const std::string& cardName);
    void AddCardListMenuEntry(TForm* main, const std::string& cardName);
    bool ListCards();
    void UpdateTimer();
    void SetCalibrating(bool calibrating);
    void TimerWndProc(TMessage& message);
    void TimerTick();
    void CalibrationTick();
    void ReportTotalFailure();
    void ShowChannelText(std::uint8_t channel, const std::string& text);
    void RestoreStartButtons();

    std::string FCompanyName;
    std::string FCardNameA;
    std::string FCardNameB;
    bool FUseCardNameB = false;
    std::string FCallHow;
    bool FMultiPort = false;
    std::uint8_t FChannels = 8;
    bool FChangeButtons = true;
    bool FbSeries = true;
    TNotifyEvent FOnBeginCalib;
    bool FHelpPending = false;
    bool FCalibrating = false;
    TTimerWindow FTimerWindow;
    std::vector<TCalibGroup> FCalibGroups;
    TDriverBinding FDriver;
};
