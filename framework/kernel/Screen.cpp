/*
 * Answers for the display, the pointer and the window system. TScreen stores no geometry: its
 * calls go to the TDesktop it owns, by default the one here that asks Qt afresh each time, so a
 * desktop put in through SetDesktop changes the answers at once. GetCursorPos takes the same path
 * through the global Screen.
 */
#include "framework/kernel/Screen.h"

#include "framework/qt/QtGeometry.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

TScreen* Screen = nullptr;

namespace {

class TSystemDesktop : public TDesktop {
public:
    TPoint ScreenSize() const override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? TPoint{screen->geometry().width(), screen->geometry().height()} : TPoint{};
    }

    TRect WorkArea() const override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return {};
        const QRect area = screen->availableGeometry();
        return FromQRect(area);
    }

    TPoint CursorPos() const override { return FromQPoint(QCursor::pos()); }

    bool WindowPositionsKnown() const override
    {
        // Matching the prefix also covers variants such as wayland-egl; Wayland does not tell
        // clients where their top-level windows are.
        return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    }

    int TimerLimit() const override { return -1; }

    std::optional<TFrameMargins> FrameOf(const TForm&) const override { return std::nullopt; }
};

}

std::unique_ptr<TDesktop> SystemDesktop()
{
    return std::make_unique<TSystemDesktop>();
}

int TScreen::Width() const
{
    return FDesktop->ScreenSize().X;
}

int TScreen::Height() const
{
    return FDesktop->ScreenSize().Y;
}

TRect TScreen::WorkArea() const
{
    return FDesktop->WorkArea();
}

void TScreen::RemoveForm(TForm* form)
{
    // The remaining forms keep their order, and a form that is not listed changes nothing.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}

TPoint TScreen::CursorPos() const
{
    return FDesktop->CursorPos();
}

TPoint GetCursorPos()
{
    return Screen ? Screen->CursorPos() : TPoint{};
}
