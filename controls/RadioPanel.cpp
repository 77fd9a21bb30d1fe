/*
 * Sets up a radio panel hidden on its host form and maps form-definition properties to its
 * members; the popup's AdoptPanel later shows it and applies the stored final anchors.
 */
#include "controls/RadioPanel.h"

#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/EnumNames.h"

TRadioPanel::TRadioPanel(TComponent* owner) : TCustomPanel(owner)
{
    SetAnchors(akLeft | akTop);
    SetBevelOuter(bvNone);
    // The default width equals the narrowest popup that TPopupForm allows.
    SetBounds(Left(), Top(), 194, 100);
    SetVisible(false);
}

void TRadioPanel::SetFinalAnchors(TAnchors anchors)
{
    // AdoptPanel applies the stored anchors itself before it sets FInPopup, so a value set earlier
    // still takes effect there.
    if (FInPopup)
        SetAnchors(anchors);
    FFinalAnchors = anchors;
}

void TRadioPanel::RegisterClass(TClassRegistry& registry)
{
    registry.Register<TRadioPanel>()
        .Bool("RadioEnabled", &TRadioPanel::SetRadioEnabled)
        .Property("Lines.Strings", [](TRadioPanel& p, const FormValue& v, TReader& r) { p.SetLines(TStrings(r.Strings(v))); })
        .Int("MemoHeight", &TRadioPanel::SetMemoHeight)
        .Set("FinalAnchors", &TRadioPanel::SetFinalAnchors, AnchorNames)
        .Event("OnRadioChange", &TRadioPanel::OnRadioChange)
        .Event("OnActivate", &TRadioPanel::OnActivate)
        .Event("OnDeactivate", &TRadioPanel::OnDeactivate)
        .Rejected("Anchors", "A radio panel keeps left and top anchors on the host form; use FinalAnchors for its popup.")
        .Rejected("Caption", "A radio panel shows no caption; put a label on it instead.");
}
