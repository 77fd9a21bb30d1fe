/*
 * Ties the property names used in forms to the setters of the standard controls, so that a form
 * can create and fill them by name. Each helper registers a few related classes in the registry it
 * is given, and RegisterStandardControls runs them all. The abstract bases TCustomGroupBox and
 * TCustomMemo are registered before TRadioGroup and TRichEdit, which derive from them.
 */
#include "framework/widgets/StandardClasses.h"

#include "framework/forms/ClassBuilder.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/EnumNames.h"
#include "framework/widgets/GroupBox.h"
#include "framework/widgets/Label.h"
#include "framework/widgets/Memo.h"
#include "framework/widgets/RadioGroup.h"
#include "framework/widgets/RichEdit.h"
#include "framework/widgets/StatusBar.h"

namespace {

void RegisterLabel(TClassRegistry& registry)
{
    registry.Register<TLabel>()
        .Bool("AutoSize", &TLabel::SetAutoSize)
        .Enum("Alignment", &TLabel::SetAlignment, AlignmentNames)
        .Enum("Layout", &TLabel::SetLayout, LayoutNames)
        .Bool("WordWrap", &TLabel::SetWordWrap)
        .Bool("Transparent", &TLabel::SetTransparent)
        .Bool("ShowAccelChar", &TLabel::SetShowAccelChar);
}

void RegisterButtons(TClassRegistry& registry)
{
    registry.Register<TCheckBox>()
        .Bool("Checked", &TCheckBox::SetChecked)
        .Enum("State", &TCheckBox::SetState, CheckBoxStateNames);
    registry.RegisterAbstract<TCustomGroupBox>();
    registry.Register<TGroupBox>();
    // A group's items must be assigned before its ItemIndex: SetItemIndex checks against the
    // current count and throws, so with three items 2 is accepted, but with none only -1 is.
    registry.Register<TRadioGroup>()
        .Property("Items.Strings", [](TRadioGroup& c, const FormValue& v, TReader& r) { c.Items().Assign(r.Strings(v)); })
        .Int("ItemIndex", &TRadioGroup::SetItemIndex)
        .Int("Columns", &TRadioGroup::SetColumns);
}

void RegisterTextControls(TClassRegistry& registry)
{
    // Both properties use setters of TCustomMemo itself, so they are bound here once and not
    // repeated for the classes below.
    registry.RegisterAbstract<TCustomMemo>()
        .Bool("ReadOnly", &TCustomMemo::SetReadOnly)
        .Enum("ScrollBars", &TCustomMemo::SetScrollBars, ScrollStyleNames);
    registry.Register<TMemo>()
        .Property("Lines.Strings", [](TMemo& c, const FormValue& v, TReader& r) { c.Lines().Assign(r.Strings(v)); })
        .Bool("WordWrap", &TMemo::SetWordWrap)
        .Enum("Alignment", &TMemo::SetAlignment, AlignmentNames);
    // Binds no property of its own: its formatted text is loaded by calling LoadRtf.
    registry.Register<TRichEdit>();
}

void RegisterStatusBar(TClassRegistry& registry)
{
    registry.Register<TStatusBar>()
        .Bool("SimplePanel", &TStatusBar::SetSimplePanel)
        .String("SimpleText", &TStatusBar::SetSimpleText)
        .Bool("SizeGrip", &TStatusBar::SetSizeGrip);
}

}

void RegisterStandardControls(TClassRegistry& registry)
{
    RegisterLabel(registry);
    RegisterButtons(registry);
    RegisterTextControls(registry);
    RegisterStatusBar(registry);
}
