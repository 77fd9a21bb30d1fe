/*
 * Pairs each listed enumerator with its spelling in form definitions, for registration code to
 * pass along with a setter. The registration of the framework's classes uses a table either for a
 * property holding one value or for one holding a set of them. The tables are inline constexpr, so
 * the source files that include them share one definition. Name and value stand side by side in a
 * pair, so an entry need not sit at its enumerator's numeric position.
 */
#pragma once

#include "framework/core/Types.h"
#include "framework/graphics/Graphics.h"
#include "framework/kernel/Form.h"
#include "framework/widgets/CheckBox.h"
#include "framework/widgets/Memo.h"

#include <utility>

// How form definitions spell the values of the layer's enumerations: one table per type.
inline constexpr std::pair<const char*, TAlign> AlignNames[] = {
    {"alNone", alNone}, {"alTop", alTop}, {"alBottom", alBottom}, {"alLeft", alLeft}, {"alRight", alRight},
    {"alClient", alClient}};
// Used for a set: Anchors may hold several of these at once, so an empty set has no entry here.
inline constexpr std::pair<const char*, TAnchorKind> AnchorNames[] = {
    {"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}};
// Names the members of a set, as Font.Style can combine several; a plain font has none of them.
inline constexpr std::pair<const char*, TFontStyle> FontStyleNames[] = {
    {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
// One table serves both BevelInner and BevelOuter.
inline constexpr std::pair<const char*, TBevelCut> BevelNames[] = {
    {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
inline constexpr std::pair<const char*, TFormBorderStyle> BorderStyleNames[] = {
    {"bsNone", bsNone}, {"bsSingle", bsSingle}, {"bsSizeable", bsSizeable}, {"bsDialog", bsDialog},
    {"bsToolWindow", bsToolWindow}, {"bsSizeToolWin", bsSizeToolWin}};
inline constexpr std::pair<const char*, TFormStyle> FormStyleNames[] = {
    {"fsNormal", fsNormal}, {"fsStayOnTop", fsStayOnTop}};
inline constexpr std::pair<const char*, TPosition> PositionNames[] = {
    {"poDesigned", poDesigned}, {"poDefault", poDefault}, {"poDefaultPosOnly", poDefaultPosOnly},
    {"poDefaultSizeOnly", poDefaultSizeOnly}, {"poScreenCenter", poScreenCenter},
    {"poDesktopCenter", poDesktopCenter}, {"poMainFormCenter", poMainFormCenter},
    {"poOwnerFormCenter", poOwnerFormCenter}};
inline constexpr std::pair<const char*, TWindowState> WindowStateNames[] = {
    {"wsNormal", wsNormal}, {"wsMinimized", wsMinimized}, {"wsMaximized", wsMaximized}};
inline constexpr std::pair<const char*, TAlignment> AlignmentNames[] = {
    {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
inline constexpr std::pair<const char*, TTextLayout> LayoutNames[] = {
    {"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}};
inline constexpr std::pair<const char*, TCheckBoxState> CheckBoxStateNames[] = {
    {"cbUnchecked", cbUnchecked}, {"cbChecked", cbChecked}, {"cbGrayed", cbGrayed}};
inline constexpr std::pair<const char*, TScrollStyle> ScrollStyleNames[] = {
    {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};
