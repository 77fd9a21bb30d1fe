#include "controls/BoardSummary.h"

#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "controls/RadioPanel.h"
#include "framework/core/LayerCast.h"
#include "framework/widgets/PageDocument.h"

#include <vector>

namespace {

constexpr int PageMargin = 48;
constexpr int TitleHeight = 22;
constexpr int PartGap = 14;

// The highlights that bring a panel of their own, linked ones counted once.
std::vector<const TBoardHighlight*> PanelHighlights(const TBoardImage& board)
{
    std::vector<const TBoardHighlight*> highlights;
    for (int i = 0; i < board.ControlCount(); ++i) {
        const auto* highlight = LayerCast<TBoardHighlight>(board.Controls(i));
        if (!highlight || !highlight->RadioPanel())
            continue;
        bool seen = false;
        for (const TBoardHighlight* other : highlights)
            seen = seen || other->RadioPanel() == highlight->RadioPanel();
        if (!seen)
            highlights.push_back(highlight);
    }
    return highlights;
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

void ComposeBoardSummaryPage(TPageDocument& page, TBoardImage& board, const std::string& heading,
                             const std::string& summaryText)
{
    const int width = page.Width() - 2 * PageMargin;
    page.SetTitle(heading);
    page.AddText(heading, Bounds(PageMargin, PageMargin - 16, width, 28), 14, true);
    int top = PageMargin + 20;
    const TGraphic* photo = board.Picture().Graphic();
    if (photo && !photo->Empty()) {
        const int left = (page.Width() - photo->Width()) / 2;
        page.AddPicture(*photo, Bounds(left, top, photo->Width(), photo->Height()), false);
        top += photo->Height() + PartGap;
    }
    for (const TBoardHighlight* highlight : PanelHighlights(board)) {
        TRadioPanel* panel = highlight->RadioPanel();
        page.AddText(WithoutMnemonics(highlight->Title()), Bounds(PageMargin, top, width, TitleHeight), 11, true);
        top += TitleHeight;
        page.AddControlPicture(*panel, {PageMargin, top});
        top += panel->ClientHeight() + PartGap;
    }
    page.AddText(summaryText, Bounds(PageMargin, top, width, page.Height() - top - PageMargin / 2), 8);
}
