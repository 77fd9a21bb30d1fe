#pragma once

#include "framework/core/Types.h"

#include <string>

class TButton;
class TControl;
class TMemo;

// One group of host controls that show a calibration run: the channel list, the start button
// and a control hidden while the run is on. It refers to the host's variables, not to the
// controls, so each use finds the control a variable holds at that moment; a variable (or a
// reference) that holds nothing is passed over.
class TCalibGroup {
public:
    TCalibGroup(TMemo** listRef, TButton** buttonRef, TControl** hideRef)
        : ListRef(listRef), ButtonRef(buttonRef), HideRef(hideRef) {}

    TMemo* List() const { return ListRef ? *ListRef : nullptr; }
    TButton* Button() const { return ButtonRef ? *ButtonRef : nullptr; }
    TControl* HideControl() const { return HideRef ? *HideRef : nullptr; }

    // Hides the control that a run keeps out of sight.
    void HideForRun() const;
    // Puts the line on line number `channel` of the list, padding the list with empty lines first.
    void PutChannelLine(int channel, const std::string& line) const;
    // Gives the start button its "Start" caption and the handler.
    void RestoreStartButton(const TNotifyEvent& onStart) const;

    TMemo** ListRef;
    TButton** ButtonRef;
    TControl** HideRef;
};
