#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/forms/ClassRegistry.h"
#include "framework/kernel/Form.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"
#include "framework/kernel/Panel.h"
#include "framework/widgets/StandardClasses.h"

namespace {

const std::initializer_list<std::pair<const char*, TAlign>> AlignNames = {
    {"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}, {"alLeft", alLeft}, {"alRight", alRight},
    {"alClient", alClient}};
const std::initializer_list<std::pair<const char*, TAnchorKind>> AnchorNames = {
    {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
const std::initializer_list<std::pair<const char*, TFontStyle>> FontStyleNames = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
const std::initializer_list<std::pair<const char*, TBevelCut>> BevelNames = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};

// Properties that only a form designer reads; they are accepted and change nothing here.
void DesignerOnly(TComponent&, const FormValue&, TReader&)
{
}

void RegisterComponent(TClassRegistry& registry)
{
    registry.RegisterAbstract("TComponent", "")
        .Property<TComponent>("Tag", [](TComponent& c, const FormValue& v, TReader& r) { c.SetTag(r.Int(v)); })
        .Property<TComponent>("Left", DesignerOnly)
        .Property<TComponent>("Top", DesignerOnly);
}

void RegisterControl(TClassRegistry& registry)
{
    registry.RegisterAbstract("TControl", "TComponent")
        .Property<TControl>("Left", [](TControl& c, const FormValue& v, TReader& r) { c.SetLeft(r.Int(v)); })
        .Property<TControl>("Top", [](TControl& c, const FormValue& v, TReader& r) { c.SetTop(r.Int(v)); })
        .Property<TControl>("Width", [](TControl& c, const FormValue& v, TReader& r) { c.SetWidth(r.Int(v)); })
        .Property<TControl>("Height", [](TControl& c, const FormValue& v, TReader& r) { c.SetHeight(r.Int(v)); })
        .Property<TControl>("Visible", [](TControl& c, const FormValue& v, TReader& r) { c.SetVisible(r.Bool(v)); })
        .Property<TControl>("Enabled", [](TControl& c, const FormValue& v, TReader& r) { c.SetEnabled(r.Bool(v)); })
        .Property<TControl>("Align", [](TControl& c, const FormValue& v, TReader& r) { c.SetAlign(r.Enum(v, AlignNames)); })
        .Property<TControl>("Anchors", [](TControl& c, const FormValue& v, TReader& r) { c.SetAnchors(r.Set(v, AnchorNames)); })
        .Property<TControl>("Caption", [](TControl& c, const FormValue& v, TReader& r) { c.SetCaption(r.String(v)); })
        .Property<TControl>("Color", [](TControl& c, const FormValue& v, TReader& r) { c.SetColor(r.Color(v)); })
        .Property<TControl>("ParentColor", [](TControl& c, const FormValue& v, TReader& r) { c.SetParentColor(r.Bool(v)); })
        .Property<TControl>("ParentFont", [](TControl& c, const FormValue& v, TReader& r) { c.SetParentFont(r.Bool(v)); })
        .Property<TControl>("Font.Name", [](TControl& c, const FormValue& v, TReader& r) { c.Font().SetName(r.String(v)); })
        .Property<TControl>("Font.Height", [](TControl& c, const FormValue& v, TReader& r) { c.Font().SetHeight(r.Int(v)); })
        .Property<TControl>("Font.Size", [](TControl& c, const FormValue& v, TReader& r) { c.Font().SetSize(r.Int(v)); })
        .Property<TControl>("Font.Color", [](TControl& c, const FormValue& v, TReader& r) { c.Font().SetColor(r.Color(v)); })
        .Property<TControl>("Font.Style", [](TControl& c, const FormValue& v, TReader& r) { c.Font().SetStyle(r.Set(v, FontStyleNames)); })
        .Property<TControl>("Font.Charset", DesignerOnly)
        .Property<TControl>("Hint", [](TControl& c, const FormValue& v, TReader& r) { c.SetHint(r.String(v)); })
        .Property<TControl>("ShowHint", [](TControl& c, const FormValue& v, TReader& r) { c.SetShowHint(r.Bool(v)); })
        .Property<TControl>("ParentShowHint", [](TControl& c, const FormValue& v, TReader& r) { c.SetParentShowHint(r.Bool(v)); })
        .Property<TControl>("Constraints.MinWidth", [](TControl& c, const FormValue& v, TReader& r) {
            TSizeConstraints s = c.Constraints(); s.MinWidth = r.Int(v); c.SetConstraints(s); })
        .Property<TControl>("Constraints.MinHeight", [](TControl& c, const FormValue& v, TReader& r) {
            TSizeConstraints s = c.Constraints(); s.MinHeight = r.Int(v); c.SetConstraints(s); })
        .Property<TControl>("Constraints.MaxWidth", [](TControl& c, const FormValue& v, TReader& r) {
            TSizeConstraints s = c.Constraints(); s.MaxWidth = r.Int(v); c.SetConstraints(s); })
        .Property<TControl>("Constraints.MaxHeight", [](TControl& c, const FormValue& v, TReader& r) {
            TSizeConstraints s = c.Constraints(); s.MaxHeight = r.Int(v); c.SetConstraints(s); })
        .Property<TControl>("OnClick", [](TControl& c, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&c](TNotifyEvent e) { c.OnClick = e; }); })
        .Property<TControl>("OnDblClick", [](TControl& c, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&c](TNotifyEvent e) { c.OnDblClick = e; }); })
        .Property<TControl>("OnResize", [](TControl& c, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&c](TNotifyEvent e) { c.OnResize = e; }); })
        .Property<TControl>("OnMouseDown", [](TControl& c, const FormValue& v, TReader& r) {
            r.Event<TMouseEvent>(v, [&c](TMouseEvent e) { c.OnMouseDown = e; }); })
        .Property<TControl>("OnMouseUp", [](TControl& c, const FormValue& v, TReader& r) {
            r.Event<TMouseEvent>(v, [&c](TMouseEvent e) { c.OnMouseUp = e; }); })
        .Property<TControl>("OnMouseMove", [](TControl& c, const FormValue& v, TReader& r) {
            r.Event<TMouseMoveEvent>(v, [&c](TMouseMoveEvent e) { c.OnMouseMove = e; }); });
    registry.RegisterAbstract("TGraphicControl", "TControl");
}

void RegisterWinControls(TClassRegistry& registry)
{
    registry.RegisterAbstract("TWinControl", "TControl")
        .Property<TWinControl>("TabOrder", [](TWinControl& c, const FormValue& v, TReader& r) { c.SetTabOrder(r.Int(v)); })
        .Property<TWinControl>("TabStop", [](TWinControl& c, const FormValue& v, TReader& r) { c.SetTabStop(r.Bool(v)); });
    registry.RegisterAbstract("TCustomControl", "TWinControl");
    registry.RegisterAbstract("TCustomPanel", "TCustomControl")
        .Property<TCustomPanel>("BevelInner", [](TCustomPanel& c, const FormValue& v, TReader& r) { c.SetBevelInner(r.Enum(v, BevelNames)); })
        .Property<TCustomPanel>("BevelOuter", [](TCustomPanel& c, const FormValue& v, TReader& r) { c.SetBevelOuter(r.Enum(v, BevelNames)); })
        .Property<TCustomPanel>("BevelWidth", [](TCustomPanel& c, const FormValue& v, TReader& r) { c.SetBevelWidth(r.Int(v)); })
        .Property<TCustomPanel>("BorderWidth", [](TCustomPanel& c, const FormValue& v, TReader& r) { c.SetBorderWidth(r.Int(v)); })
        .Property<TCustomPanel>("FullRepaint", [](TCustomPanel& c, const FormValue& v, TReader& r) { c.SetFullRepaint(r.Bool(v)); });
    registry.Register<TPanel>("TPanel", "TCustomPanel");
    registry.Register<TButton>("TButton", "TWinControl")
        .Property<TButton>("Default", [](TButton& c, const FormValue& v, TReader& r) { c.SetDefault(r.Bool(v)); })
        .Property<TButton>("Cancel", [](TButton& c, const FormValue& v, TReader& r) { c.SetCancel(r.Bool(v)); });
}

void RegisterForm(TClassRegistry& registry)
{
    registry.RegisterAbstract("TForm", "TCustomControl")
        .Property<TForm>("ClientWidth", [](TForm& f, const FormValue& v, TReader& r) { f.SetClientWidth(r.Int(v)); })
        .Property<TForm>("ClientHeight", [](TForm& f, const FormValue& v, TReader& r) { f.SetClientHeight(r.Int(v)); })
        .Property<TForm>("BorderStyle", [](TForm& f, const FormValue& v, TReader& r) {
            f.SetBorderStyle(r.Enum<TFormBorderStyle>(v, {{"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable},
                {"bsDialog", bsDialog}, {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}})); })
        .Property<TForm>("FormStyle", [](TForm& f, const FormValue& v, TReader& r) {
            f.SetFormStyle(r.Enum<TFormStyle>(v, {{"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}})); })
        .Property<TForm>("Position", [](TForm& f, const FormValue& v, TReader& r) {
            f.SetPosition(r.Enum<TPosition>(v, {{"poDesigned", poDesigned}, {"poDefault", poDefault},
                {"poDefaultPosOnly", poDefaultPosOnly}, {"poDefaultSizeOnly", poDefaultSizeOnly},
                {"poScreenCenter", poScreenCenter}, {"poDesktopCenter", poDesktopCenter},
                {"poMainFormCenter", poMainFormCenter}, {"poOwnerFormCenter", poOwnerFormCenter}})); })
        .Property<TForm>("WindowState", [](TForm& f, const FormValue& v, TReader& r) {
            f.SetWindowState(r.Enum<TWindowState>(v, {{"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}})); })
        .Property<TForm>("AutoScroll", [](TForm& f, const FormValue& v, TReader& r) { f.SetAutoScroll(r.Bool(v)); })
        .Property<TForm>("Menu", [](TForm& f, const FormValue& v, TReader& r) {
            r.Reference<TMainMenu>(v, "TMainMenu", [&f](TMainMenu* menu) { f.SetMenu(menu); }); })
        .Property<TForm>("PixelsPerInch", DesignerOnly)
        .Property<TForm>("TextHeight", DesignerOnly)
        .Property<TForm>("OldCreateOrder", DesignerOnly)
        .Property<TForm>("OnCreate", [](TForm& f, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&f](TNotifyEvent e) { f.OnCreate = e; }); })
        .Property<TForm>("OnActivate", [](TForm& f, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&f](TNotifyEvent e) { f.OnActivate = e; }); })
        .Property<TForm>("OnDeactivate", [](TForm& f, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&f](TNotifyEvent e) { f.OnDeactivate = e; }); });
}

void RegisterMenus(TClassRegistry& registry)
{
    registry.Register<TMainMenu>("TMainMenu", "TComponent");
    registry.Register<TMenuItem>("TMenuItem", "TComponent")
        .Property<TMenuItem>("Caption", [](TMenuItem& m, const FormValue& v, TReader& r) { m.SetCaption(r.String(v)); })
        .Property<TMenuItem>("Checked", [](TMenuItem& m, const FormValue& v, TReader& r) { m.SetChecked(r.Bool(v)); })
        .Property<TMenuItem>("Enabled", [](TMenuItem& m, const FormValue& v, TReader& r) { m.SetEnabled(r.Bool(v)); })
        .Property<TMenuItem>("Visible", [](TMenuItem& m, const FormValue& v, TReader& r) { m.SetVisible(r.Bool(v)); })
        .Property<TMenuItem>("OnClick", [](TMenuItem& m, const FormValue& v, TReader& r) {
            r.Event<TNotifyEvent>(v, [&m](TNotifyEvent e) { m.OnClick = e; }); });
}

}

void RegisterFrameworkClasses(TClassRegistry& registry)
{
    RegisterComponent(registry);
    RegisterControl(registry);
    RegisterWinControls(registry);
    RegisterForm(registry);
    RegisterMenus(registry);
    RegisterStandardControls(registry);
}
