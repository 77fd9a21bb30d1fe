/*
 * Gives tests the Qt objects and inner state behind the controls, and lets them override what the
 * window system reports. The overrides live in one desktop object, which the first function
 * needing it installs in Screen; questions without an override go on to a system desktop it owns.
 * Overrides outlast the test that set them unless it clears them. The other functions forward to
 * the object they are given or to Application.
 */
#include "support/TestSeam.h"

#include "framework/core/FreeWatch.h"
#include "framework/kernel/Desktop.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/QtBridge.h"
#include "framework/kernel/SingleInstance.h"
#include "framework/kernel/TimerWindow.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/RichEdit.h"

#include <memory>
#include <utility>
#include <vector>

QWidget* TestSeam::Widget(const TWinControl* control)
{
    return WidgetOf(*control);
}

QWidget* TestSeam::ClientWidget(const TWinControl* control)
{
    return ClientWidgetOf(*control);
}

namespace {

// The desktop as a test pretends it: each thing pretended overrides the window system's answer,
// the rest is the window system's. With a pretended size and no pretended work area the work area
// is the whole pretended display.
class TPretendedDesktop : public TDesktop {
public:
    std::optional<TPoint> Size;
    std::optional<TRect> Area;
    std::optional<TPoint> Cursor;
    // Whether the optional is set decides, not its value: a stored false overrides the system, and
    // only nullopt lets it answer.
    std::optional<bool> PositionsKnown;
    std::optional<int> Timers;

    TPoint ScreenSize() const override { return Size ? *Size : FSystem->ScreenSize(); }
    TRect WorkArea() const override
    {
        // An explicit area wins over a size. With Size 1600 x 1200 and no Area the result starts
        // at (0, 0) and is 1600 wide and 1200 high.
        if (Area)
            return *Area;
        if (Size)
            return Bounds(0, 0, Size->X, Size->Y);
        return FSystem->WorkArea();
    }
    TPoint CursorPos() const override { return Cursor ? *Cursor : FSystem->CursorPos(); }
    bool WindowPositionsKnown() const override
    {
        return PositionsKnown ? *PositionsKnown : FSystem->WindowPositionsKnown();
    }
    int TimerLimit() const override { return Timers ? *Timers : FSystem->TimerLimit(); }
    std::optional<TFrameMargins> FrameOf(const TForm& form) const override
    {
        // The watch of a deleted form yields null, which never equals the address of the form
        // asked about, so stale entries are passed over.
        for (const auto& [watched, margins] : FFrames)
            if (watched->Get() == &form)
                return margins;
        return FSystem->FrameOf(form);
    }

    // A frame for the form for as long as it lives.
    void PretendFrame(TForm* form, const TFrameMargins& margins)
    {
        // Drops entries of deleted forms and any earlier one for this form, so a form has at most
        // one frame and the newest margins count.
        std::erase_if(FFrames, [form](const auto& frame) { return !frame.first->Get() || frame.first->Get() == form; });
        // Held by pointer, so the watch keeps its address when the vector moves its elements.
        auto watched = std::make_unique<TWatched<TForm>>();
        watched->Set(form);
        FFrames.emplace_back(std::move(watched), margins);
    }

private:
    std::unique_ptr<TDesktop> FSystem = SystemDesktop();
    std::vector<std::pair<std::unique_ptr<TWatched<TForm>>, TFrameMargins>> FFrames;
};

// The screen's desktop, made a pretended one at the first thing pretended.
TPretendedDesktop& Pretended()
{
    // The cast finds the desktop installed by an earlier call, so overrides add up in one object.
    // Casting const away is allowed because that object was created non-const below.
    if (auto* desktop = dynamic_cast<const TPretendedDesktop*>(&Screen->Desktop()))
        return const_cast<TPretendedDesktop&>(*desktop);
    auto desktop = std::make_unique<TPretendedDesktop>();
    // Taken before the move, which leaves the unique_ptr null; the object itself stays where it
    // is.
    TPretendedDesktop& pretended = *desktop;
    Screen->SetDesktop(std::move(desktop));
    return pretended;
}

}

void TestSeam::PretendScreenSize(std::optional<TPoint> size)
{
    Pretended().Size = size;
}

void TestSeam::PretendWorkArea(std::optional<TRect> area)
{
    Pretended().Area = area;
}

void TestSeam::PretendCursorPos(std::optional<TPoint> position)
{
    Pretended().Cursor = position;
}

void TestSeam::PretendWindowPositionsKnown(std::optional<bool> known)
{
    Pretended().PositionsKnown = known;
}

void TestSeam::PretendFrame(TForm* form, const QMargins& margins)
{
    Pretended().PretendFrame(form, TFrameMargins{margins.left(), margins.top(), margins.right(), margins.bottom()});
    // The form keeps its frame in FFrame, which FrameMargins reads, so it has to sync after the
    // new margins are in place.
    form->SyncFromWindow();
}

QMargins TestSeam::FrameMargins(const TForm* form)
{
    const TFrameMargins& frame = form->FFrame;
    return QMargins(frame.Left, frame.Top, frame.Right, frame.Bottom);
}

// A value is stored even for a negative limit, so from the first call on the system's own limit is
// no longer asked.
void TestSeam::LimitTimers(int limit)
{
    Pretended().Timers = limit;
}

// Only the pointer is set and no ownership passes, so a test that deletes the form must also set
// null here.
void TestSeam::SetMainForm(TForm* form)
{
    Application->FMainForm = form;
}

void TestSeam::AnswerMessageBoxes(TMessageBoxHandler handler)
{
    Application->SetMessageBoxHandler(std::move(handler));
}

void TestSeam::HearAnnouncements(TAnnouncementHandler handler)
{
    Application->SetAnnouncementListener(std::move(handler));
}

TControl* TestSeam::MouseControl()
{
    return Application->FMouseControl;
}

bool TestSeam::TimerRunning(const TTimerWindow& window, unsigned id)
{
    return window.FTimers.contains(id);
}

std::string TestSeam::SocketPath(const TSingleInstance& instance)
{
    return instance.FPath;
}

QRadioButton* TestSeam::RadioButton(const TRadioGroup* group, int index)
{
    return group->FButtons.at(index);
}

QTextDocument* TestSeam::Document(const TRichEdit* rich)
{
    return rich->Document();
}
