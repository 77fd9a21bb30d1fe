#include "controls/BoardSummary.h"

#include "controls/BoardHighlight.h"
#include "controls/BoardImage.h"
#include "controls/DipSwitch.h"
#include "controls/RadioPanel.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/PageDocument.h"
#include "framework/widgets/RadioGroup.h"

namespace {

constexpr int PageMargin = 48;
constexpr int TitleHeight = 22;
constexpr int PartGap = 14;

// The highlights that bring a panel of their own, linked ones counted once.
std::vector<const TBoardHighlight*> PanelHighlights(const TBoardImage& board)
{
    std::vector<const TBoardHighlight*> highlights;
    for (int i = 0; i < board.ControlCount(); ++i) {
        TControl* control = board.Controls(i);
        if (!control->InheritsFrom("TBoardHighlight"))
            continue;
        const auto* highlight = static_cast<const TBoardHighlight*>(control);
        if (!highlight->RadioPanel())
            continue;
        bool seen = false;
        for (const TBoardHighlight* other : highlights)
            seen = seen || other->RadioPanel() == highlight->RadioPanel();
        if (!seen)
            highlights.push_back(highlight);
    }
    return highlights;
}

std::string JoinedBy(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : separator) + part;
    return text;
}

void CollectParts(const TWinControl& parent, std::vector<std::string>& switches, std::vector<std::string>& options)
{
    std::vector<std::string> boxes;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* control = parent.Controls(i);
        if (control->InheritsFrom("TDipSwitch")) {
            switches.push_back(control->AccessibleDescription());
        } else if (control->InheritsFrom("TRadioGroup")) {
            const auto* group = static_cast<const TRadioGroup*>(control);
            const int index = group->ItemIndex();
            const std::string item = index >= 0 && index < group->Items().Count() ? group->Items()[index] : "none";
            options.push_back(WithoutMnemonics(group->Caption()) + ": " + WithoutMnemonics(item));
        } else if (control->InheritsFrom("TCheckBox")) {
            const auto* box = static_cast<const TCheckBox*>(control);
            boxes.push_back(WithoutMnemonics(box->Caption()) + (box->Checked() ? " on" : " off"));
        } else if (control->IsWindowed()) {
            std::vector<std::string> inner;
            CollectParts(*static_cast<const TWinControl*>(control), switches, inner);
            const bool titled = control->InheritsFrom("TGroupBox") && !control->Caption().empty() && !inner.empty();
            if (titled)
                options.push_back(WithoutMnemonics(control->Caption()) + ": " + JoinedBy(inner, ", "));
            else
                options.insert(options.end(), inner.begin(), inner.end());
        }
    }
    options.insert(options.end(), boxes.begin(), boxes.end());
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

std::vector<std::string> BoardSummaryLines(const TBoardImage& board)
{
    std::vector<std::string> lines;
    for (const TBoardHighlight* highlight : PanelHighlights(board)) {
        std::vector<std::string> switches;
        std::vector<std::string> options;
        CollectParts(*highlight->RadioPanel(), switches, options);
        std::vector<std::string> parts{JoinedBy(switches, "; ")};
        parts.insert(parts.end(), options.begin(), options.end());
        lines.push_back(WithoutMnemonics(highlight->Title()) + ": " + JoinedBy(parts, "; "));
    }
    return lines;
}

std::string BoardSummaryText(const TBoardImage& board)
{
    std::string text;
    for (const std::string& line : BoardSummaryLines(board))
        text += line + "\n";
    return text;
}

void ComposeBoardSummaryPage(TPageDocument& page, TBoardImage& board, const std::string& heading)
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
    page.AddText(BoardSummaryText(board), Bounds(PageMargin, top, width, page.Height() - top - PageMargin / 2), 8);
}
