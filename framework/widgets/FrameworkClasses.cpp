/*
 * Fills the class registry with the properties and events that form definitions may set on the
 * framework's classes. Each entry is a chain that ties a property name to a setter, an event name
 * to its member, or, with Ignored, a name to no setter at all. Properties shared by several
 * classes are listed on abstract bases. RegisterFrameworkClasses runs the groups from the base
 * classes towards the concrete ones and leaves the standard controls to their own function.
 */
#include "framework/widgets/FrameworkClasses.h"

#include "framework/forms/ClassBuilder.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/kernel/Form.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/EnumNames.h"
#include "framework/widgets/StandardClasses.h"

namespace {

// Size limits are a nested object in a definition: each property sets one of them.
template <int TSizeConstraints::*Part>
void SetConstraint(TControl& c, int value)
{
    // Reads all the limits, changes one and writes them back, so limits set earlier survive. With
    // MinWidth already 100, setting MaxWidth to 300 leaves both in force.
    TSizeConstraints limits = c.Constraints();
    limits.*Part = value;
    c.SetConstraints(limits);
}

void RegisterComponent(TClassRegistry& registry)
{
    // Left and Top have no setter at this level; RegisterControl lists the same names again with
    // setters, for controls.
    registry.RegisterAbstract<TComponent>()
        .Int("Tag", &TComponent::SetTag)
        .Ignored("Left")
        .Ignored("Top");
}

void RegisterControl(TClassRegistry& registry)
{
    // A dotted name reaches into something the control holds: the font entries call setters on
    // c.Font(), and the constraint entries rewrite one field of the limits.
    registry.RegisterAbstract<TControl>()
        .Int("Left", &TControl::SetLeft)
        .Int("Top", &TControl::SetTop)
        .Int("Width", &TControl::SetWidth)
        .Int("Height", &TControl::SetHeight)
        .Bool("Visible", &TControl::SetVisible)
        .Bool("Enabled", &TControl::SetEnabled)
        .Enum("Align", &TControl::SetAlign, AlignNames)
        .Set("Anchors", &TControl::SetAnchors, AnchorNames)
        .String("Caption", &TControl::SetCaption)
        .Color("Color", &TControl::SetColor)
        .Bool("ParentColor", &TControl::SetParentColor)
        .Bool("ParentFont", &TControl::SetParentFont)
        .String("Font.Name", [](TControl& c, const std::string& name) { c.Font().SetName(name); })
        .Int("Font.Height", [](TControl& c, int height) { c.Font().SetHeight(height); })
        .Int("Font.Size", [](TControl& c, int size) { c.Font().SetSize(size); })
        .Color("Font.Color", [](TControl& c, TColor color) { c.Font().SetColor(color); })
        .Set("Font.Style", [](TControl& c, TFontStyles style) { c.Font().SetStyle(style); }, FontStyleNames)
        .Ignored("Font.Charset")
        .String("Hint", &TControl::SetHint)
        .Bool("ShowHint", &TControl::SetShowHint)
        .Bool("ParentShowHint", &TControl::SetParentShowHint)
        .Int("Constraints.MinWidth", SetConstraint<&TSizeConstraints::MinWidth>)
        .Int("Constraints.MinHeight", SetConstraint<&TSizeConstraints::MinHeight>)
        .Int("Constraints.MaxWidth", SetConstraint<&TSizeConstraints::MaxWidth>)
        .Int("Constraints.MaxHeight", SetConstraint<&TSizeConstraints::MaxHeight>)
        .Event("OnClick", &TControl::OnClick)
        .Event("OnDblClick", &TControl::OnDblClick)
        .Event("OnResize", &TControl::OnResize)
        .Event("OnMouseDown", &TControl::OnMouseDown)
        .Event("OnMouseUp", &TControl::OnMouseUp)
        .Event("OnMouseMove", &TControl::OnMouseMove);
    // Registered with no entries of its own, so that the class is known to the registry.
    registry.RegisterAbstract<TGraphicControl>();
}

void RegisterWinControls(TClassRegistry& registry)
{
    registry.RegisterAbstract<TWinControl>()
        .Int("TabOrder", &TWinControl::SetTabOrder)
        .Bool("TabStop", &TWinControl::SetTabStop);
    registry.RegisterAbstract<TCustomControl>();
    // The bevel and border properties sit here rather than on TPanel, which is registered below
    // with nothing added.
    registry.RegisterAbstract<TCustomPanel>()
        .Enum("BevelInner", &TCustomPanel::SetBevelInner, BevelNames)
        .Enum("BevelOuter", &TCustomPanel::SetBevelOuter, BevelNames)
        .Int("BevelWidth", &TCustomPanel::SetBevelWidth)
        .Int("BorderWidth", &TCustomPanel::SetBorderWidth)
        .Ignored("FullRepaint");
    registry.Register<TPanel>();
    registry.Register<TButton>()
        .Bool("Default", &TButton::SetDefault)
        .Bool("Cancel", &TButton::SetCancel);
}

void RegisterForm(TClassRegistry& registry)
{
    // Menu names another component, so it is registered as a reference and not as a plain value.
    registry.RegisterAbstract<TForm>()
        .Int("ClientWidth", &TForm::SetClientWidth)
        .Int("ClientHeight", &TForm::SetClientHeight)
        .Enum("BorderStyle", &TForm::SetBorderStyle, BorderStyleNames)
        .Enum("FormStyle", &TForm::SetFormStyle, FormStyleNames)
        .Enum("Position", &TForm::SetPosition, PositionNames)
        .Enum("WindowState", &TForm::SetWindowState, WindowStateNames)
        .Bool("AutoScroll", &TForm::SetAutoScroll)
        .Reference("Menu", &TForm::SetMenu)
        .Ignored("PixelsPerInch")
        .Ignored("TextHeight")
        .Ignored("OldCreateOrder")
        .Event("OnCreate", &TForm::OnCreate)
        .Event("OnActivate", &TForm::OnActivate)
        .Event("OnDeactivate", &TForm::OnDeactivate);
}

void RegisterMenus(TClassRegistry& registry)
{
    registry.Register<TMainMenu>();
    // Caption, Enabled, Visible and OnClick are listed afresh with members of TMenuItem, as the
    // entries of the same names for controls use those of TControl.
    registry.Register<TMenuItem>()
        .String("Caption", &TMenuItem::SetCaption)
        .Bool("Checked", &TMenuItem::SetChecked)
        .Bool("Enabled", &TMenuItem::SetEnabled)
        .Bool("Visible", &TMenuItem::SetVisible)
        .String("ShortCut", &TMenuItem::SetShortCut)
        .Event("OnClick", &TMenuItem::OnClick);
}

}

void RegisterFrameworkClasses(TClassRegistry& registry)
{
    // Base classes come first: TWinControl and TGraphicControl, on which standard controls build,
    // are registered by the time the last call runs.
    RegisterComponent(registry);
    RegisterControl(registry);
    RegisterWinControls(registry);
    RegisterForm(registry);
    RegisterMenus(registry);
    RegisterStandardControls(registry);
}
