#include "controls/CalibGroup.h"

#include "framework/kernel/Button.h"
#include "framework/widgets/Memo.h"

#include <vector>

void TCalibGroup::HideForRun() const
{
    if (TControl* control = HideControl())
        control->Hide();
}

void TCalibGroup::PutChannelLine(int channel, const std::string& line) const
{
    TMemo* list = List();
    if (!list)
        return;
    TStrings& lines = list->Lines();
    // A list shorter than the channel number grows in one change, so the line lands where it belongs.
    if (lines.Count() <= channel) {
        std::vector<std::string> padded = lines.Lines();
        padded.resize(channel + 1);
        lines.Assign(padded);
    }
    lines.Put(channel, line);
}

void TCalibGroup::RestoreStartButton(const TNotifyEvent& onStart) const
{
    TButton* button = Button();
    if (!button)
        return;
    button->OnClick = onStart;
    button->SetCaption("Start");
}
