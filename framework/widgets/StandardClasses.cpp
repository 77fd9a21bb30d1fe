#include "framework/widgets/StandardClasses.h"

#include "framework/widgets/CheckBox.h"
#include "framework/forms/ClassRegistry.h"
#include "framework/forms/FormReader.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Memo.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/RichEdit.h"
#include "framework/widgets/StatusBar.h"

namespace {

const std::initializer_list<std::pair<const char*, TAlignment>> AlignmentNames = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
const std::initializer_list<std::pair<const char*, TTextLayout>> LayoutNames = {
    {"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}};
const std::initializer_list<std::pair<const char*, TCheckBoxState>> CheckBoxStateNames = {
    {"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}};
const std::initializer_list<std::pair<const char*, TScrollStyle>> ScrollStyleNames = {
    {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};

void RegisterLabel(TClassRegistry& registry)
{
    registry.Register<TLabel>("TLabel", "TGraphicControl")
        .Property<TLabel>("AutoSize", [](TLabel& c, const FormValue& v, TReader& r) { c.SetAutoSize(r.Bool(v)); })
        .Property<TLabel>("Alignment", [](TLabel& c, const FormValue& v, TReader& r) { c.SetAlignment(r.Enum(v, AlignmentNames)); })
        .Property<TLabel>("Layout", [](TLabel& c, const FormValue& v, TReader& r) { c.SetLayout(r.Enum(v, LayoutNames)); })
        .Property<TLabel>("WordWrap", [](TLabel& c, const FormValue& v, TReader& r) { c.SetWordWrap(r.Bool(v)); })
        .Property<TLabel>("Transparent", [](TLabel& c, const FormValue& v, TReader& r) { c.SetTransparent(r.Bool(v)); })
        .Property<TLabel>("ShowAccelChar", [](TLabel& c, const FormValue& v, TReader& r) { c.SetShowAccelChar(r.Bool(v)); });
}

void RegisterButtons(TClassRegistry& registry)
{
    registry.Register<TCheckBox>("TCheckBox", "TWinControl")
        .Property<TCheckBox>("Checked", [](TCheckBox& c, const FormValue& v, TReader& r) { c.SetChecked(r.Bool(v)); })
        .Property<TCheckBox>("State", [](TCheckBox& c, const FormValue& v, TReader& r) { c.SetState(r.Enum(v, CheckBoxStateNames)); });
    registry.RegisterAbstract("TCustomGroupBox", "TWinControl");
    registry.Register<TGroupBox>("TGroupBox", "TCustomGroupBox");
    registry.Register<TRadioGroup>("TRadioGroup", "TCustomGroupBox")
        .Property<TRadioGroup>("Items.Strings", [](TRadioGroup& c, const FormValue& v, TReader& r) { c.Items().Assign(r.Strings(v)); })
        .Property<TRadioGroup>("ItemIndex", [](TRadioGroup& c, const FormValue& v, TReader& r) { c.SetItemIndex(r.Int(v)); })
        .Property<TRadioGroup>("Columns", [](TRadioGroup& c, const FormValue& v, TReader& r) { c.SetColumns(r.Int(v)); });
}

void RegisterTextControls(TClassRegistry& registry)
{
    registry.RegisterAbstract("TCustomMemo", "TWinControl")
        .Property<TCustomMemo>("ReadOnly", [](TCustomMemo& c, const FormValue& v, TReader& r) { c.SetReadOnly(r.Bool(v)); })
        .Property<TCustomMemo>("ScrollBars", [](TCustomMemo& c, const FormValue& v, TReader& r) { c.SetScrollBars(r.Enum(v, ScrollStyleNames)); });
    registry.Register<TMemo>("TMemo", "TCustomMemo")
        .Property<TMemo>("Lines.Strings", [](TMemo& c, const FormValue& v, TReader& r) { c.Lines().Assign(r.Strings(v)); })
        .Property<TMemo>("WordWrap", [](TMemo& c, const FormValue& v, TReader& r) { c.SetWordWrap(r.Bool(v)); })
        .Property<TMemo>("Alignment", [](TMemo& c, const FormValue& v, TReader& r) { c.SetAlignment(r.Enum(v, AlignmentNames)); });
    registry.Register<TRichEdit>("TRichEdit", "TCustomMemo");
}

void RegisterStatusBar(TClassRegistry& registry)
{
    registry.Register<TStatusBar>("TStatusBar", "TWinControl")
        .Property<TStatusBar>("SimplePanel", [](TStatusBar& c, const FormValue& v, TReader& r) { c.SetSimplePanel(r.Bool(v)); })
        .Property<TStatusBar>("SimpleText", [](TStatusBar& c, const FormValue& v, TReader& r) { c.SetSimpleText(r.String(v)); })
        .Property<TStatusBar>("SizeGrip", [](TStatusBar& c, const FormValue& v, TReader& r) { c.SetSizeGrip(r.Bool(v)); });
}

}

void RegisterStandardControls(TClassRegistry& registry)
{
    RegisterLabel(registry);
    RegisterButtons(registry);
    RegisterTextControls(registry);
    RegisterStatusBar(registry);
}
