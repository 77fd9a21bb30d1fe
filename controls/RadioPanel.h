#pragma once

#include "framework/core/Strings.h"
#include "framework/kernel/Panel.h"

class TClassRegistry;

using TRadioPanelChangeEvent = std::function<void(TObject* sender)>;

// The content of one highlight's popup: heading, switch bank and option controls, designed on
// the host form, invisible there, and moved into the popup when the popup is first built.
class TRadioPanel : public TCustomPanel {
    LAYER_CLASS(TRadioPanel, TCustomPanel)
public:
    explicit TRadioPanel(TComponent* owner);

    bool RadioEnabled() const { return FRadioEnabled; }
    void SetRadioEnabled(bool enabled) { FRadioEnabled = enabled; }
    TRadioPanelChangeEvent OnRadioChange;
    const TStrings& Lines() const { return FLines; }
    // The panel keeps its own copy of the given lines.
    void SetLines(const TStrings& lines) { FLines.Assign(lines); }
    int MemoHeight() const { return FMemoHeight; }
    void SetMemoHeight(int height) { FMemoHeight = height; }
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TAnchors FinalAnchors() const { return FFinalAnchors; }
    // Stored always; applied at once only while the panel sits in its popup.
    void SetFinalAnchors(TAnchors anchors);
    bool InPopup() const { return FInPopup; }
    // Called by the popup that the panel has been moved into.
    void SetInPopup(bool inPopup) { FInPopup = inPopup; }

    static void RegisterClass(TClassRegistry& registry);

private:
    bool FRadioEnabled = false;
    TStrings FLines;
    int FMemoHeight = 58;
    TAnchors FFinalAnchors = akLeft | akTop;
    bool FInPopup = false;
};
