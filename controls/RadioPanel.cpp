#include "controls/RadioPanel.h"

#include "framework/forms/ClassRegistry.h"
#include "framework/core/Exceptions.h"
#include "framework/forms/FormReader.h"

namespace {

// At namespace scope, so that the names outlive the registration that reads them later.
const std::initializer_list<std::pair<const char*, TAnchorKind>> AnchorNames = {
    {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};

}

TRadioPanel::TRadioPanel(TComponent* owner) : TCustomPanel(owner)
{
    SetAnchors(akLeft | akTop);
    SetBevelOuter(bvNone);
    SetBounds(Left(), Top(), 194, 100);
    SetVisible(false);
}

void TRadioPanel::SetFinalAnchors(TAnchors anchors)
{
    if (FInPopup)
        SetAnchors(anchors);
    FFinalAnchors = anchors;
}

void TRadioPanel::Paint()
{
    // A form designer shows the panel's content only inside its popup.
    if (IsDesigning() && !FDesignHidden) {
        FDesignHidden = true;
        SetVisible(false);
    }
    TCustomPanel::Paint();
}

void TRadioPanel::RegisterClass(TClassRegistry& registry)
{
    registry.Register<TRadioPanel>("TRadioPanel", "TCustomPanel")
        .Property<TRadioPanel>("RadioEnabled", [](TRadioPanel& p, const FormValue& v, TReader& r) { p.SetRadioEnabled(r.Bool(v)); })
        .Property<TRadioPanel>("Lines.Strings", [](TRadioPanel& p, const FormValue& v, TReader& r) { p.SetLines(TStrings(r.Strings(v))); })
        .Property<TRadioPanel>("MemoHeight", [](TRadioPanel& p, const FormValue& v, TReader& r) { p.SetMemoHeight(r.Int(v)); })
        .Property<TRadioPanel>("FinalAnchors", [](TRadioPanel& p, const FormValue& v, TReader& r) {
            p.SetFinalAnchors(r.Set(v, AnchorNames)); })
        .Property<TRadioPanel>("OnRadioChange", [](TRadioPanel& p, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&p](TNotifyEvent e) { p.OnRadioChange = e; }); })
        .Property<TRadioPanel>("OnActivate", [](TRadioPanel& p, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&p](TNotifyEvent e) { p.OnActivate = e; }); })
        .Property<TRadioPanel>("OnDeactivate", [](TRadioPanel& p, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&p](TNotifyEvent e) { p.OnDeactivate = e; }); })
        .Property<TRadioPanel>("Anchors", [](TRadioPanel&, const FormValue&, TReader&) {
            throw Exception("A radio panel keeps left and top anchors on the host form; use FinalAnchors for its popup."); })
        .Property<TRadioPanel>("Caption", [](TRadioPanel&, const FormValue&, TReader&) {
            throw Exception("A radio panel shows no caption; put a label on it instead."); });
}
