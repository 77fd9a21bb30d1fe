#include "controls/BoardSummary.h"

#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "controls/HighlightMenu.h"
#include "controls/RadioPanel.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/Menus.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/PageDocument.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

constexpr int PageMargin = 48;
constexpr int TitleHeight = 22;
constexpr int PartGap = 14;
// The rings on the page's photograph and the titles beside them.
constexpr int RingPen = 2;
constexpr int RingTitleGap = 4;
constexpr int RingTitleWidth = 160;
constexpr int RingTitlePixels = 12;
constexpr TColor RingTitleGround = 0x202020;

// Where the highlight's entry stands in the menu: its group's place, then its own; highlights
// without an entry come after all others, in the order the definition creates them.
std::tuple<int, int, int> MenuPlace(const TBoardHighlight& highlight)
{
    const TMainMenu* menu = highlight.Menu();
    const TMenuItem* entry = menu ? FindHighlightEntry(*menu, highlight.HighlightType(), highlight.Title()) : nullptr;
    if (!entry || !entry->Parent() || !entry->Parent()->Parent())
        return {std::numeric_limits<int>::max(), 0, highlight.ComponentIndex()};
    const TMenuItem* group = entry->Parent();
    return {group->Parent()->IndexOf(group), group->IndexOf(entry), highlight.ComponentIndex()};
}

// The highlights that bring a panel of their own, linked ones counted once, in the menu's order:
// the board's child order changes as popups are raised, the menu's never does.
std::vector<const TBoardHighlight*> PanelHighlights(const TBoardImage& board)
{
    std::vector<const TBoardHighlight*> highlights;
    for (int i = 0; i < board.ControlCount(); ++i) {
        const auto* highlight = LayerCast<TBoardHighlight>(board.Controls(i));
        if (highlight && highlight->RadioPanel())
            highlights.push_back(highlight);
    }
    std::stable_sort(highlights.begin(), highlights.end(),
                     [](const TBoardHighlight* a, const TBoardHighlight* b) { return MenuPlace(*a) < MenuPlace(*b); });
    std::vector<const TBoardHighlight*> distinct;
    for (const TBoardHighlight* highlight : highlights) {
        bool seen = false;
        for (const TBoardHighlight* other : distinct)
            seen = seen || other->RadioPanel() == highlight->RadioPanel();
        if (!seen)
            distinct.push_back(highlight);
    }
    return distinct;
}

}

std::string WithoutMnemonics(const std::string& caption)
{
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == '&')
            continue;
        text += caption[i];
    }
    return text;
}

namespace {

// The ring's place on the board as designed, whatever size the window draws the board at.
TRect DesignedBounds(const TBoardImage& board, const TControl& child)
{
    const TRect r = child.BoundsRect();
    const double fit = board.Fit();
    if (fit == 1.0)
        return r;
    auto designed = [fit](int length) { return static_cast<int>(std::lround(length / fit)); };
    return {designed(r.Left), designed(r.Top), designed(r.Right), designed(r.Bottom)};
}

// Each ring drawn over the photograph at its place, its title beside it on a dark ground.
void AddRingsAndTitles(TPageDocument& page, const TBoardImage& board, TPoint photo)
{
    for (const TBoardHighlight* highlight : PanelHighlights(board)) {
        const TRect ring = DesignedBounds(board, *highlight);
        const TRect onPage = Bounds(photo.X + ring.Left, photo.Y + ring.Top, ring.Width(), ring.Height());
        page.AddRing(onPage, highlight->KindColor(), RingPen);
        TPageText title;
        title.Text = WithoutMnemonics(highlight->Title());
        title.Box = Bounds(onPage.Right + RingTitleGap, onPage.Top, RingTitleWidth, onPage.Height());
        title.PixelSize = RingTitlePixels;
        title.Bold = true;
        title.Layout = tlCenter;
        title.Color = clWhite;
        title.Background = RingTitleGround;
        page.AddText(title);
    }
}

// The panel's graphic children as the popup shows them (banks as pictures, labels as text),
// from the topmost to the lowest, placed with their top at the given row; answers their height.
int AddPanelGraphics(TPageDocument& page, const TWinControl& panel, TPoint at)
{
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (int i = 0; i < panel.ControlCount(); ++i) {
        const TControl* control = panel.Controls(i);
        if (control->IsWindowed() || !control->Visible())
            continue;
        top = std::min(top, control->Top());
        bottom = std::max(bottom, control->Top() + control->Height());
    }
    if (top > bottom)
        return 0;
    for (int i = 0; i < panel.ControlCount(); ++i) {
        TControl* control = panel.Controls(i);
        if (control->IsWindowed() || !control->Visible())
            continue;
        const TPoint place{at.X + control->Left(), at.Y + control->Top() - top};
        if (const auto* label = LayerCast<TLabel>(control)) {
            TPageText text;
            text.Text = label->ShowAccelChar() ? WithoutMnemonics(label->Caption()) : label->Caption();
            text.Text.erase(std::remove(text.Text.begin(), text.Text.end(), '\r'), text.Text.end());
            text.Box = Bounds(place.X, place.Y, label->Width(), label->Height());
            text.PixelSize = -label->Font().Height();
            text.Bold = (label->Font().Style() & fsBold) != 0;
            text.Alignment = label->Alignment();
            text.Layout = label->Layout();
            page.AddText(text);
        } else {
            page.AddControlPicture(*static_cast<TGraphicControl*>(control), place);
        }
    }
    return bottom - top;
}

}

void ComposeBoardSummaryPage(TPageDocument& page, TBoardImage& board, const std::string& heading,
                             const std::string& summaryText)
{
    const int width = page.Width() - 2 * PageMargin;
    page.SetTitle(heading);
    page.AddText(heading, Bounds(PageMargin, PageMargin - 16, width, 28), 14, true);
    int top = PageMargin + 20;
    const TGraphic* photo = board.Picture().Graphic();
    if (photo && !photo->Empty()) {
        const TPoint at{(page.Width() - photo->Width()) / 2, top};
        page.AddPicture(*photo, Bounds(at.X, at.Y, photo->Width(), photo->Height()), false);
        AddRingsAndTitles(page, board, at);
        top += photo->Height() + PartGap;
    }
    for (const TBoardHighlight* highlight : PanelHighlights(board)) {
        page.AddText(WithoutMnemonics(highlight->Title()), Bounds(PageMargin, top, width, TitleHeight), 11, true);
        top += TitleHeight;
        top += AddPanelGraphics(page, *highlight->RadioPanel(), {PageMargin, top}) + PartGap;
    }
    page.AddText(summaryText, Bounds(PageMargin, top, width, page.Height() - top - PageMargin / 2), 8);
}
