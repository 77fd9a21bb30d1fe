/*
 * Builds a form with a menu and a one-coloured board image, lets tests put highlights and panels
 * on it, and reads back the painted pixels and menu captions. Controls and top-level items made
 * here get the form as owner, and the destructor deletes only the form. Highlights are added
 * first, then Paint is called, and only then are their menu entries there to be read. The
 * pretended screen and pointer are shared by the whole process, so boards alive at the same time
 * would disturb each other.
 */
#include "support/HighlightBoard.h"

#include "controls/BoardImage.h"
#include "controls/RadioPanel.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "support/TestSeam.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

TMenuItem* AddTopLevel(TMainMenu& menu, const std::string& name, const std::string& caption)
{
    auto* item = new TMenuItem(menu.Owner());
    item->SetName(name);
    item->SetCaption(caption);
    menu.Items()->Add(item);
    return item;
}

}

// Host must stay declared before Menu and Board: members are initialised in declaration order, and
// both take Host as their owner.
THighlightBoard::THighlightBoard(TColor pictureColor, int pictureWidth, int pictureHeight)
    : Host(new TForm(nullptr)), Menu(new TMainMenu(Host)), Board(new TBoardImage(Host))
{
    // Screen and pointer are pretended before the form gets its bounds and is shown, so it meets
    // no real display size or pointer position.
    TestSeam::PretendScreenSize(TPoint{1600, 1200});
    PointAway();
    Host->SetName("HostForm");
    Host->SetBounds(0, 0, 1000, 800);
    Menu->SetName("MainMenu1");
    AddTopLevel(*Menu, "File1", "&File");
    AddTopLevel(*Menu, "Help1", "&Help");
    Host->SetMenu(Menu);
    Board->SetName("BoardImage1");
    Board->SetParent(Host);
    Board->SetLeft(88);
    Board->SetTop(202);
    Board->SetMenu(Menu);
    auto bitmap = std::make_unique<TBitmap>(pictureWidth, pictureHeight);
    bitmap->Canvas().Brush.Color = pictureColor;
    bitmap->Canvas().FillRect({0, 0, pictureWidth, pictureHeight});
    bitmap->Canvas().Release();
    TPicture picture;
    // Ownership of the bitmap passes to the picture here, so all drawing on it has to be done
    // before.
    picture.SetGraphic(std::move(bitmap));
    Board->SetPicture(picture);
}

THighlightBoard::~THighlightBoard()
{
    // The form goes while the pretences still hold, so its teardown sees the same screen as the
    // test did. The messages are processed last, to deliver what the deletion left queued.
    delete Host;
    TestSeam::PretendScreenSize(std::nullopt);
    TestSeam::PretendCursorPos(std::nullopt);
    ProcessMessages();
}

// The parent is the board image, so bounds are in its coordinates, while those of AddPanel are in
// the form's. A highlight at (10, 20) lies at (98, 222) on the form, as the board sits at (88,
// 202).
TBoardHighlight* THighlightBoard::AddHighlight(const std::string& name, const std::string& title, TRect bounds,
                                               THighlightType kind)
{
    auto* highlight = new TBoardHighlight(Host);
    highlight->SetName(name);
    highlight->SetParent(Board);
    highlight->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    highlight->SetTitle(title);
    highlight->SetHighlightType(kind);
    return highlight;
}

TRadioPanel* THighlightBoard::AddPanel(const std::string& name, TRect bounds, const std::vector<std::string>& lines)
{
    auto* panel = new TRadioPanel(Host);
    panel->SetName(name);
    panel->SetParent(Host);
    panel->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    panel->SetLines(TStrings(lines));
    return panel;
}

void THighlightBoard::Paint()
{
    Host->Show();
    ProcessMessages();
    // The picture is thrown away; the call is made because grabbing forces a paint. The messages
    // after it deliver what that paint queued.
    Grab();
    ProcessMessages();
}

QImage THighlightBoard::Grab() const
{
    // QWidget::grab renders the widget together with its children, so the highlights parented to
    // the board appear in the picture.
    return TestSeam::Widget(Board)->grab().toImage();
}

std::vector<std::string> THighlightBoard::TopLevelCaptions() const
{
    std::vector<std::string> captions;
    for (int i = 0; i < Menu->Items()->Count(); ++i)
        captions.push_back(Menu->Items()->Items(i)->Caption());
    return captions;
}

// Captions are compared exactly, ampersand included, so "File" does not find "&File". An unknown
// group gives an empty list, just like a group without entries.
std::vector<std::string> THighlightBoard::EntryCaptions(const std::string& groupCaption) const
{
    std::vector<std::string> captions;
    for (int i = 0; i < Menu->Items()->Count(); ++i) {
        const TMenuItem* group = Menu->Items()->Items(i);
        if (group->Caption() == groupCaption)
            for (int j = 0; j < group->Count(); ++j)
                captions.push_back(group->Items(j)->Caption());
    }
    return captions;
}

void THighlightBoard::PointAt(TPoint screenPoint)
{
    TestSeam::PretendCursorPos(screenPoint);
}

void THighlightBoard::PointAway()
{
    // Still inside the pretended 1600 x 1200 screen, but outside the form's 1000 x 800 bounds.
    TestSeam::PretendCursorPos(TPoint{1590, 1190});
}

void THighlightBoard::ProcessMessages()
{
    Application->ProcessMessages();
}

// When a matching group lacks the entry, later groups with the same caption are still searched.
// The result belongs to the menu.
TMenuItem* THighlightBoard::Entry(const std::string& groupCaption, const std::string& caption) const
{
    for (int i = 0; i < Menu->Items()->Count(); ++i) {
        TMenuItem* group = Menu->Items()->Items(i);
        if (group->Caption() != groupCaption)
            continue;
        for (int j = 0; j < group->Count(); ++j)
            if (group->Items(j)->Caption() == caption)
                return group->Items(j);
    }
    return nullptr;
}
