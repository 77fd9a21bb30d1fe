/*
 * Tests a component that waits for the application's first idle moment, then builds a heading and
 * two hidden windows on the main form and starts a timer whose first tick shows the help. The
 * fixture plays the host program: it supplies the main form and settings, hooks the idle handler,
 * sends ticks by hand and collects reported exceptions. Settings must be in place before that idle
 * moment, because the build runs once. The application's hooks, the timer limit and the pretended
 * screen outlive a test, so TearDown puts them back. Further tests load definitions to check
 * properties, event binding and error lines.
 */
#include "controls/SetupSupporter.h"

#include "controls/HelpDocument.h"
#include "controls/HelpForm.h"
#include "controls/TechForm.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/FrameworkClasses.h"
#include "framework/core/Exceptions.h"
#include "framework/forms/FormReader.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/RichEdit.h"
#include "support/TestSeam.h"

#include <QColor>
#include <QFont>
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFontMetrics>
#include <QTextDocument>
#include <QTimer>

#include <string>
#include <vector>

namespace {

// A host's main window: it publishes handlers that a definition's event properties can name,
// and records which of them ran.
class THostForm : public TForm {
    LAYER_CLASS(THostForm, TForm)
public:
    explicit THostForm(TComponent* owner) : TForm(owner)
    {
        // These three note their own names, so a test can check which handlers ran and in what
        // order.
        Methods.Publish("BeginCalib", TNotifyEvent([this](TObject*) { Calls.push_back("BeginCalib"); }));
        Methods.Publish("StopClick", TNotifyEvent([this](TObject*) { Calls.push_back("StopClick"); }));
        Methods.Publish("StartClick", TNotifyEvent([this](TObject*) { Calls.push_back("StartClick"); }));
        // This handler and the next return text instead of noting a call. Their different shapes
        // also serve the tests in which a handler does not fit the event it is given to.
        Methods.Publish("CardString", TPCIEvent([](TObject*, int index) { return "card " + std::to_string(index); }));
        Methods.Publish("CalibString", TCalibEvent([](TObject*, std::uint8_t channel, bool& allBad) {
                            allBad = false;
                            return "channel " + std::to_string(channel);
                        }));
    }
    const TMethodTable* PublishedMethods() const override { return &Methods; }

    TMethodTable Methods;
    std::vector<std::string> Calls;
};

class SetupSupporterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A pretended screen keeps the tests independent of the real display.
        TestSeam::PretendScreenSize(TPoint{800, 600});
        // The build needs a main form, so it has to be set before FirstIdle.
        TestSeam::SetMainForm(Host);
        // The settings of the board's main window.
        Sup->SetName("SetSup");
        Sup->SetCompanyName("TELMO");
        // Both names are the same here, so a test about choosing between them must first change
        // one.
        Sup->SetCardNameA("ZT-CARRIER-X");
        Sup->SetCardNameB("ZT-CARRIER-X");
        Sup->SetCallHow("Monday to Friday at 555-0100");
        Sup->SetMultiPort(true);
        // An exception raised in the idle handler arrives here instead of in the test. Its text
        // and kind are noted at once, since the exception itself is only borrowed for the call.
        Application->OnException = [this](TObject* sender, const std::exception& error) {
            Errors.push_back({sender, error.what(), dynamic_cast<const EOutOfResources*>(&error) != nullptr});
        };
    }
    void TearDown() override
    {
        // The component is not deleted separately, because it was created with Host as its owner.
        // Sup may already be dangling at this point and must not be used here.
        delete Host;
        // A test may leave a handler hooked, and it must not run in the next one.
        Application->OnIdle = nullptr;
        Application->OnException = nullptr;
        // Undoes the limits of 0 and 1 that some tests and NoTimerHeld leave behind.
        TestSeam::LimitTimers(-1);
        TestSeam::PretendScreenSize(std::nullopt);
    }

    // The first idle moment, as the host's FormCreate hooks it.
    void FirstIdle()
    {
        // Hooks the handler and runs one idle moment directly, without an event loop. A failing
        // build does not throw out of here; it shows up in Errors.
        Application->OnIdle = Sup->IdleHandler();
        Application->Idle();
    }

    // Hands the timer message straight to the component's window, so no real time has to pass. The
    // 1 is the same timer number that TimerRunning is asked about.
    void Tick() { Sup->TimerWindow().Perform(WM_TIMER, 1); }

    // Loads a definition into the host in place of the fixture's component.
    void LoadHost(const std::string& definition)
    {
        // The definitions use the name SetSup again, so the fixture's component has to go first.
        // The pointer is cleared because afterwards the loaded component is found by name, not
        // through Sup.
        delete Sup;
        Sup = nullptr;
        TClassRegistry registry;
        RegisterFrameworkClasses(registry);
        registry.RegisterAbstract<THostForm>();
        TSetupSupporter::RegisterClass(registry);
        TReader(registry, *Host).Load(definition);
    }

    // Whether no timer grant is held: the one grant a limit of 1 allows is still free.
    static bool NoTimerHeld()
    {
        // With a limit of 1, asking for a grant succeeds only if none is out. After FirstIdle the
        // component holds one, so the answer is false; once the component is deleted it is true. A
        // grant obtained here is given back at once, but the limit stays until TearDown.
        TestSeam::LimitTimers(1);
        const bool free = Application->AcquireTimer();
        if (free)
            Application->ReleaseTimer();
        return free;
    }

    struct Error {
        TObject* sender;
        std::string message;
        bool outOfResources;
    };

    THostForm* Host = new THostForm(nullptr);
    // Must stay below Host, which is built first and passed in as the owner.
    TSetupSupporter* Sup = new TSetupSupporter(Host);
    std::vector<Error> Errors;
};

TEST_F(SetupSupporterTest, StartsWithTheClassDefaultsAndBuildsNothing)
{
    TSetupSupporter fresh(nullptr);
    EXPECT_EQ(fresh.CompanyName(), "");
    EXPECT_EQ(fresh.CardNameA(), "");
    EXPECT_EQ(fresh.CardNameB(), "");
    EXPECT_FALSE(fresh.UseCardNameB());
    EXPECT_EQ(fresh.CallHow(), "");
    EXPECT_FALSE(fresh.MultiPort());
    EXPECT_EQ(fresh.Channels(), 8);
    EXPECT_TRUE(fresh.ChangeButtons());
    EXPECT_TRUE(fresh.bSeries());
    EXPECT_FALSE(fresh.OnBeginCalib() || fresh.OnGetCardString || fresh.OnGetCalibString
                 || fresh.OnStopButtonClick || fresh.OnStartButtonClick);
    // Creating the component makes no label, window or timer; that waits for the idle handler.
    EXPECT_EQ(fresh.HeaderLabel, nullptr);
    EXPECT_EQ(fresh.PCIForm, nullptr);
    EXPECT_EQ(fresh.HelpForm, nullptr);
    EXPECT_EQ(fresh.TechForm, nullptr);
    EXPECT_FALSE(TestSeam::TimerRunning(fresh.TimerWindow(), 1));
}

struct HeadingCase {
    bool series;
    bool found;
    const char* expected;
};

class HeadingCaptionTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingCaptionTest, NamesTheCardAndTheOutcome)
{
    EXPECT_EQ(TSetupSupporter::HeadingCaption("ZT-CARRIER-X", GetParam().series, GetParam().found),
              GetParam().expected);
}

// All four pairs of the two flags. Without the series flag the not-found wording loses the word
// Card as well, giving "No ZT-CARRIER-X Found".
INSTANTIATE_TEST_SUITE_P(Wordings, HeadingCaptionTest,
                         ::testing::Values(HeadingCase{true, true, "ZT-CARRIER-X Series Settings Program"},
                                           HeadingCase{false, true, "ZT-CARRIER-X Settings Program"},
                                           HeadingCase{true, false, "No ZT-CARRIER-X Series Card Found"},
                                           HeadingCase{false, false, "No ZT-CARRIER-X Found"}));

TEST_F(SetupSupporterTest, AWindowNarrowerThanTheHeadingShowsItWholeOnMoreLines)
{
    Host->SetClientWidth(800);
    FirstIdle();
    const TLabel& header = *Sup->HeaderLabel;
    // The expected line height is measured from the label's own font, so the test does not depend
    // on which font the machine really uses.
    const int line = QFontMetrics(header.Font().ToQFont()).height();
    ASSERT_EQ(header.Height(), line);
    // The label already exists at this point, so its height has to follow the host's width after
    // the build too. At 300 the heading needs two lines.
    Host->SetClientWidth(300);
    EXPECT_EQ(header.Width(), 300);
    EXPECT_EQ(header.Height(), 2 * line) << "the heading wraps instead of being cut at both sides";
    Host->SetClientWidth(800);
    EXPECT_EQ(header.Height(), line) << "and takes one line again in a wide window";
}

TEST_F(SetupSupporterTest, FirstIdleMomentUnhooksItselfAndBuildsTheHeaderAndBothWindowsHidden)
{
    Host->SetClientWidth(800);
    FirstIdle();
    // The handler takes itself off, which is why the build happens once.
    EXPECT_FALSE(Application->OnIdle);
    ASSERT_NE(Sup->HeaderLabel, nullptr);
    const TLabel& header = *Sup->HeaderLabel;
    EXPECT_EQ(header.Name(), "HeaderLabel");
    // The heading belongs to the host form and not to the component that built it.
    EXPECT_EQ(header.Owner(), Host);
    EXPECT_EQ(header.Parent(), Host);
    EXPECT_EQ(header.Caption(), "ZT-CARRIER-X Series Settings Program");
    EXPECT_EQ(header.Align(), alTop);
    EXPECT_EQ(header.Alignment(), taCenter);
    EXPECT_EQ(header.Font().Name(), "Tahoma");
    EXPECT_EQ(header.Font().Size(), 18);
    EXPECT_EQ(header.Font().Style(), static_cast<TFontStyles>(fsBold));
    EXPECT_EQ(header.Font().Color(), clBlack);
    EXPECT_EQ(header.BoundsRect(), Bounds(0, 0, Host->ClientWidth(), QFontMetrics(header.Font().ToQFont()).height()));

    ASSERT_NE(Sup->HelpForm, nullptr);
    ASSERT_NE(Sup->TechForm, nullptr);
    EXPECT_EQ(Host->FindComponent("HelpForm"), Sup->HelpForm);
    EXPECT_EQ(Host->FindComponent("TechForm"), Sup->TechForm);
    EXPECT_FALSE(Sup->HelpForm->Visible());
    EXPECT_FALSE(Sup->TechForm->Visible());
    // The company name from the settings has been worked into the support text.
    EXPECT_NE(Sup->TechForm->TechMemo->Lines()[0].find("and TELMO stands ready"), std::string::npos);
    // The idle build makes the help and support windows but leaves this one unbuilt.
    EXPECT_EQ(Sup->PCIForm, nullptr);
    // The help is still hidden; this running timer is what will bring it up.
    EXPECT_TRUE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
    EXPECT_TRUE(Errors.empty());
}

// The plain text a help document shows.
std::string PlainText(const std::string& rtf)
{
    TRichEdit view(nullptr);
    view.LoadRtf(rtf);
    return view.PlainText();
}

// One set of settings with the heading and the help document values expected from it. With
// cardList set, the test assigns OnGetCardString before the build.
struct DocumentCase {
    const char* name;
    bool useCardNameB;
    bool series;
    bool multiPort;
    bool cardList;
    const char* heading;
    THelpDocumentValues document;
};

class SetupSupporterDocumentTest : public SetupSupporterTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(SetupSupporterDocumentTest, HeadingAndHelpUseTheCardNameAndSettings)
{
    const DocumentCase& c = GetParam();
    // The two names now differ, so the heading and the help show which one was chosen.
    Sup->SetCardNameB("ZT-OTHER");
    Sup->SetUseCardNameB(c.useCardNameB);
    Sup->SetbSeries(c.series);
    Sup->SetMultiPort(c.multiPort);
    // Assigning this event is what brings the card list in. Without it no search decides the
    // heading, and the first three cases get the "Settings Program" wording.
    if (c.cardList)
        Sup->OnGetCardString = [](TObject*, int) { return std::string("card"); };
    FirstIdle();
    EXPECT_EQ(Sup->HeaderLabel->Caption(), c.heading);
    EXPECT_EQ(Sup->HelpForm->HelpRich->PlainText(), PlainText(BuildHelpDocument(c.document)));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SetupSupporterDocumentTest,
    ::testing::Values(
        DocumentCase{"BoardSettings", false, true, true, false, "ZT-CARRIER-X Series Settings Program",
                     {"TELMO", "ZT-CARRIER-X", true, true, false}},
        DocumentCase{"CardNameB", true, true, true, false, "ZT-OTHER Series Settings Program",
                     {"TELMO", "ZT-OTHER", true, true, false}},
        DocumentCase{"NoSeriesSinglePort", false, false, false, false, "ZT-CARRIER-X Settings Program",
                     {"TELMO", "ZT-CARRIER-X", false, false, false}},
        // No card driver lies on the search path, so the card list finds no card.
        DocumentCase{"CardListNamesCardNameB", true, true, true, true, "No ZT-OTHER Series Card Found",
                     {"TELMO", "ZT-OTHER", true, true, true}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SetupSupporterTest, HelpIsShownByTheFirstTickOnlyAndLaterIdleMomentsBuildNothing)
{
    FirstIdle();
    // Counted after the build, so any second build on the host would raise the number.
    const int components = Host->ComponentCount();
    THelpForm* help = Sup->HelpForm;
    Tick();
    EXPECT_TRUE(help->Visible());
    EXPECT_FALSE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
    // The start button hides the help. The tick that follows must not bring it back, because the
    // first tick already ended the timer.
    help->StartButton->Click();
    Tick();
    EXPECT_FALSE(help->Visible());
    Application->Idle();
    EXPECT_EQ(Host->ComponentCount(), components);
    EXPECT_EQ(Sup->HelpForm, help);
    EXPECT_FALSE(help->Visible());
}

TEST_F(SetupSupporterTest, HelpWaitsWhileAMessageBoxIsOpenAndComesAtTheFirstTickAfter)
{
    // A bad settings file named at start is reported in a box; the help, a stay-on-top window,
    // would cover it.
    FirstIdle();
    std::vector<bool> shownWhileOpen;
    // This answer runs while the box is open. Each of the three ticks must leave the help hidden
    // and also keep the timer going, or the help would never come.
    TestSeam::AnswerMessageBoxes([&](const std::string&, const std::string&, unsigned) {
        for (int i = 0; i < 3; ++i) {
            Tick();
            shownWhileOpen.push_back(Sup->HelpForm->Visible());
        }
        return IDOK;
    });
    Application->MessageBox("Settings file bad.ini cannot be read.", "Setup", MB_OK | MB_ICONERROR);
    // The answer refers to local variables, so it is taken away before they go out of scope.
    TestSeam::AnswerMessageBoxes(nullptr);
    EXPECT_EQ(shownWhileOpen, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(TestSeam::TimerRunning(Sup->TimerWindow(), 1)) << "the help is still due";
    EXPECT_FALSE(Application->ModalOpen());
    // With the box closed, one tick is enough to show the help and stop the timer.
    Tick();
    EXPECT_TRUE(Sup->HelpForm->Visible());
    EXPECT_FALSE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
}

TEST_F(SetupSupporterTest, HelpAppearsByItselfThroughTheEventLoop)
{
    FirstIdle();
    // Waits for the condition; the guard only stops a hang.
    QEventLoop loop;
    QTimer poll;
    // Looks every 5 milliseconds whether the help has appeared and then ends the loop. No tick is
    // sent by hand here, so the component's own timer has to do the work.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (Sup->HelpForm->Visible())
            loop.quit();
    });
    // If the help never comes, this ends the loop after 30 seconds and the checks below fail.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    EXPECT_TRUE(Sup->HelpForm->Visible());
    EXPECT_FALSE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
}

TEST_F(SetupSupporterTest, RefusedTimerIsReportedAndTheBuildIsNotRetried)
{
    // With a limit of 0 the very first request for a timer is refused.
    TestSeam::LimitTimers(0);
    FirstIdle();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].message, "Not enough timers available");
    EXPECT_TRUE(Errors[0].outOfResources);
    // The handler is off even though the build failed, so a later idle moment does not try again
    // and make everything twice.
    EXPECT_FALSE(Application->OnIdle);
    // The heading and both windows are there although the timer was refused, so a failure at that
    // step does not undo them.
    EXPECT_NE(Sup->HeaderLabel, nullptr);
    EXPECT_NE(Sup->HelpForm, nullptr);
    EXPECT_NE(Sup->TechForm, nullptr);
    EXPECT_FALSE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
    Application->ProcessMessages();
    EXPECT_FALSE(Sup->HelpForm->Visible());
}

TEST_F(SetupSupporterTest, WithoutAMainWindowTheBuildIsRefusedWithAClearError)
{
    // Only the application loses its main form. Host itself lives on and is still deleted in
    // TearDown.
    TestSeam::SetMainForm(nullptr);
    FirstIdle();
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_NE(Errors[0].message.find("main window"), std::string::npos);
    EXPECT_FALSE(Application->OnIdle);
    // The refusal comes before anything is made, so no label, window or timer is left half done.
    EXPECT_EQ(Sup->HeaderLabel, nullptr);
    EXPECT_EQ(Sup->HelpForm, nullptr);
    EXPECT_FALSE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
}

TEST_F(SetupSupporterTest, DestroyedBeforeTheFirstTickShowsNothingAndHoldsNoTimer)
{
    FirstIdle();
    // Kept in a local pointer, because Sup can no longer be asked once it is deleted. The window
    // survives the component.
    THelpForm* help = Sup->HelpForm;
    // One grant is out while the help is due, which proves that the check after the deletion can
    // tell the difference.
    EXPECT_FALSE(NoTimerHeld());
    delete Sup;
    EXPECT_TRUE(NoTimerHeld());
    Application->ProcessMessages();
    EXPECT_FALSE(help->Visible());
    EXPECT_TRUE(Errors.empty());
}

// Whose handler sits in the application's single idle hook when the component is deleted.
enum class IdleHook { ThisComponent, AnotherComponent, SomethingElse };

struct UnhookCase {
    const char* name;
    IdleHook hooked;
    bool staysHooked;
};

class SetupSupporterUnhookTest : public SetupSupporterTest, public ::testing::WithParamInterface<UnhookCase> {};

TEST_P(SetupSupporterUnhookTest, GoingAwayTakesOnlyItsOwnIdleHandlerOffTheApplication)
{
    // A second component of the same class, so that recognising the handler by its kind alone
    // would not be enough to pass.
    TSetupSupporter other(nullptr);
    switch (GetParam().hooked) {
    case IdleHook::ThisComponent: Application->OnIdle = Sup->IdleHandler(); break;
    case IdleHook::AnotherComponent: Application->OnIdle = other.IdleHandler(); break;
    case IdleHook::SomethingElse: Application->OnIdle = [](TObject*, bool&) {}; break;
    }
    // Of the three hooks only the component's own may be cleared by this deletion. Clearing
    // another's would stop work that is still wanted.
    delete Sup;
    Sup = nullptr;
    EXPECT_EQ(static_cast<bool>(Application->OnIdle), GetParam().staysHooked);
    // Runs whatever is still hooked. For AnotherComponent that is the other component's handler,
    // which must work without an error after this one is gone.
    Application->Idle();
    EXPECT_TRUE(Errors.empty());
}

INSTANTIATE_TEST_SUITE_P(Hooks, SetupSupporterUnhookTest,
                         ::testing::Values(UnhookCase{"ThisComponent", IdleHook::ThisComponent, false},
                                           UnhookCase{"AnotherComponent", IdleHook::AnotherComponent, true},
                                           UnhookCase{"SomethingElse", IdleHook::SomethingElse, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SetupSupporterTest, CloseButtonHidesTheSupportWindowWhichComesBack)
{
    FirstIdle();
    TTechForm* tech = Sup->TechForm;
    tech->Show();
    // Closing only hides the window, so the same object can be shown again and the component's
    // pointer stays valid.
    tech->CloseButton->Click();
    EXPECT_FALSE(tech->Visible());
    tech->Show();
    EXPECT_TRUE(tech->Visible());
    EXPECT_EQ(Sup->TechForm, tech);
}

TEST_F(SetupSupporterTest, CloseButtonClickFromSomethingOutsideAWindowDoesNothing)
{
    // The host is shown first, so that hiding it by mistake would be noticed.
    Host->Show();
    // The component is not a control inside a window, and null is no object at all. Both must be
    // ignored.
    Sup->CloseButtonClick(Sup);
    Sup->CloseButtonClick(nullptr);
    EXPECT_TRUE(Host->Visible());
}

TEST_F(SetupSupporterTest, MessagesOtherThanTimerTicksGetTheDefaultHandling)
{
    FirstIdle();
    // Another message must neither show the help nor stop the timer, even though its first
    // parameter is 1 like the timer's number.
    EXPECT_EQ(Sup->TimerWindow().Perform(WM_USER, 1, 2), 0);
    EXPECT_FALSE(Sup->HelpForm->Visible());
    EXPECT_TRUE(TestSeam::TimerRunning(Sup->TimerWindow(), 1));
}

TEST_F(SetupSupporterTest, ADefinitionSetsEveryPublishedPropertyAndBindsTheEvents)
{
    // Channels gets the highest value allowed, and the flags get the opposite of their defaults,
    // such as False for ChangeButtons and bSeries. A property that was skipped would therefore
    // show.
    LoadHost("object Host: THostForm\n"
             "  object SetSup: TSetupSupporter\n"
             "    Left = 8\n"
             "    Top = 8\n"
             "    CompanyName = 'TELMO'\n"
             "    CardNameA = 'ZT-CARRIER-X'\n"
             "    CardNameB = 'ZT-OTHER'\n"
             "    UseCardNameB = True\n"
             "    CallHow = 'at 555-0100'\n"
             "    MultiPort = True\n"
             "    Channels = 255\n"
             "    ChangeButtons = False\n"
             "    bSeries = False\n"
             "    OnBeginCalib = BeginCalib\n"
             "    OnGetCardString = CardString\n"
             "    OnGetCalibString = CalibString\n"
             "    OnStopButtonClick = StopClick\n"
             "    OnStartButtonClick = StartClick\n"
             "  end\n"
             "end\n");
    auto* sup = LayerCast<TSetupSupporter>(Host->FindComponent("SetSup"));
    ASSERT_NE(sup, nullptr);
    EXPECT_EQ(sup->CompanyName(), "TELMO");
    EXPECT_EQ(sup->CardNameA(), "ZT-CARRIER-X");
    EXPECT_EQ(sup->CardNameB(), "ZT-OTHER");
    EXPECT_TRUE(sup->UseCardNameB());
    // The chosen name follows UseCardNameB, so the second name is returned.
    EXPECT_EQ(sup->CardName(), "ZT-OTHER");
    EXPECT_EQ(sup->CallHow(), "at 555-0100");
    EXPECT_TRUE(sup->MultiPort());
    EXPECT_EQ(sup->Channels(), 255);
    EXPECT_FALSE(sup->ChangeButtons());
    EXPECT_FALSE(sup->bSeries());

    ASSERT_TRUE(sup->OnBeginCalib() && sup->OnStopButtonClick && sup->OnStartButtonClick);
    sup->OnBeginCalib()(sup);
    sup->OnStopButtonClick(sup);
    sup->OnStartButtonClick(sup);
    // Each event reached its own handler, in the order of the three calls above.
    EXPECT_EQ(Host->Calls, (std::vector<std::string>{"BeginCalib", "StopClick", "StartClick"}));
    ASSERT_TRUE(sup->OnGetCardString && sup->OnGetCalibString);
    EXPECT_EQ(sup->OnGetCardString(sup, 2), "card 2");
    // Starts as true, so the false found below must have been written by the handler through the
    // reference.
    bool allBad = true;
    EXPECT_EQ(sup->OnGetCalibString(sup, 7, allBad), "channel 7");
    EXPECT_FALSE(allBad);
    // Assigning events starts no timer: nothing is pending.
    EXPECT_FALSE(TestSeam::TimerRunning(sup->TimerWindow(), 1));
}

struct BadDefinitionCase {
    const char* name;
    const char* property;
    const char* message;
};

class SetupSupporterBadDefinitionTest : public SetupSupporterTest,
                                        public ::testing::WithParamInterface<BadDefinitionCase> {};

TEST_P(SetupSupporterBadDefinitionTest, IsRejectedNamingTheLine)
{
    try {
        LoadHost(std::string("object Host: THostForm\n  object SetSup: TSetupSupporter\n    ") + GetParam().property
                 + "\n  end\nend\n");
        FAIL() << "the definition was accepted";
    } catch (const EReadError& error) {
        EXPECT_EQ(error.Line(), 3);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

// The numbers lie just outside the range on both sides, while 255 is accepted in the test above.
// The other two cases name handlers that exist but have the wrong shape: a notify handler for an
// event that returns text, and the reverse.
INSTANTIATE_TEST_SUITE_P(
    Definitions, SetupSupporterBadDefinitionTest,
    ::testing::Values(BadDefinitionCase{"ChannelsAbove255", "Channels = 256", "0 to 255"},
                      BadDefinitionCase{"NegativeChannels", "Channels = -1", "0 to 255"},
                      BadDefinitionCase{"HandlerOfAnotherShape", "OnGetCardString = BeginCalib", "does not fit"},
                      BadDefinitionCase{"NotifyForATextEvent", "OnStartButtonClick = CalibString", "does not fit"}),
    [](const auto& info) { return info.param.name; });

}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The application object must exist before the tests run, since the fixtures reach it through
    // Application. It is built after the test library has taken its own options from the
    // arguments.
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
