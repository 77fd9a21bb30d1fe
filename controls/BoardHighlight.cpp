#include "controls/BoardHighlight.h"

#include "controls/BoardImage.h"
#include "controls/HighlightMenu.h"
#include "controls/PopupForm.h"
#include "controls/RadioPanel.h"
#include "framework/kernel/Application.h"
#include "framework/kernel/Button.h"
#include "framework/forms/ClassBuilder.h"
#include "framework/core/Exceptions.h"
#include "framework/forms/FormReader.h"
#include "framework/kernel/Menus.h"
#include "framework/core/Strings.h"

#include <algorithm>
#include <cmath>

namespace {

struct TKindLook {
    TColor Color;
    float Resting;
    float Glow;
    float Lit;
};

constexpr TKindLook KindLooks[] = {
    {clBlue, 0.25f, 1.0f, 0.5f},
    {clYellow, 0.5f, 1.0f, 0.75f},
    {clRed, 0.5f, 1.0f, 0.75f},
};

// Inside 0.77 of the half size the ring is a faint disc; 0.5929 is 0.77 squared.
constexpr float DiscLimit = 0.5929f;
constexpr float DiscWeight = 0.16f;
constexpr float RingPeak = 0.875f;
constexpr std::uint32_t WhitePixel = 0x00FFFFFF;

constexpr int MinPopupWidth = 194;
constexpr int MinPopupHeight = 122;
constexpr int NoPanelPopupHeight = 141;
constexpr int DefaultMemoHeight = 58;
// The rows below the panel besides the memo: a gap, the button row with its gaps, the status bar.
constexpr int RowsBesideMemo = 51;
// A popup without a panel opens this far below the board's bottom edge.
constexpr int BelowBoardGap = 38;
// The name stem of entries whose title holds no letter or "_".
constexpr const char* FallbackStem = "Entry";

bool IsIdentStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsIdentChar(char c)
{
    return IsIdentStart(c) || (c >= '0' && c <= '9');
}

bool IsIdentifier(std::string_view text)
{
    return !text.empty() && IsIdentStart(text.front()) && std::all_of(text.begin(), text.end(), IsIdentChar);
}

std::uint32_t BlendChannel(std::uint32_t pixel, int shift, float kind, float a)
{
    const float old = static_cast<float>((pixel >> shift) & 0xFF);
    const float mixed = std::nearbyint(old * (1.0f - a) + kind * a);
    return static_cast<std::uint32_t>(std::clamp(mixed, 0.0f, 255.0f)) << shift;
}

}

TBoardHighlight::TBoardHighlight(TComponent* owner) : TGraphicControl(owner)
{
    SetBounds(Left(), Top(), 65, 65);
    ApplyKind();
}

TBoardHighlight::~TBoardHighlight()
{
    LetGoOfOthers();
    // The popup calls back into this highlight; it goes while the highlight is still whole.
    delete FPopup;
}

void TBoardHighlight::LetGoOfOthers()
{
    // An entry that outlives the highlight must not call it any more.
    if (TMenuItem* entry = FEntry.Get())
        entry->OnClick = nullptr;
    // The panel belongs to the host form, which still uses it: the popup must not take it along.
    TRadioPanel* panel = FRadioPanel.Get();
    if (panel && FPopup && panel->Parent() == FPopup) {
        panel->SetVisible(false);
        panel->SetParent(nullptr);
        panel->SetInPopup(false);
    }
}

void TBoardHighlight::ApplyKind()
{
    const TKindLook& look = KindLooks[FHighlightType];
    FKindColor = look.Color;
    FRestingOpacity = look.Resting;
    FGlowOpacity = look.Glow;
    FLitOpacity = look.Lit;
}

void TBoardHighlight::SetHighlightType(THighlightType kind)
{
    if (kind == FHighlightType)
        return;
    if (kind > htCalibration)
        throw Exception("Unknown highlight kind " + std::to_string(kind) + ".");
    FHighlightType = kind;
    ApplyKind();
    Invalidate();
}

void TBoardHighlight::SetTitle(const std::string& title)
{
    if (title == FTitle)
        return;
    FTitle = title;
    FDisplayTitle = StripAccelerators(title);
    FNameStem = MakeNameStem(title);
    AccessibleChanged();
}

void TBoardHighlight::SetLit(bool lit)
{
    if (lit == FLit)
        return;
    FLit = lit;
    Invalidate();
    AccessibleChanged();
}

void TBoardHighlight::SetActive(bool active)
{
    if (active == FActive)
        return;
    FActive = active;
    Invalidate();
}

void TBoardHighlight::SetPinned(bool pinned)
{
    if (pinned == FPinned)
        return;
    FPinned = pinned;
    AccessibleChanged();
}

const TBitmap& TBoardHighlight::Look(THighlightLook look) const
{
    return FLooks[look];
}

std::string TBoardHighlight::StripAccelerators(std::string_view title)
{
    std::string result;
    std::copy_if(title.begin(), title.end(), std::back_inserter(result), [](char c) { return c != '&'; });
    return result;
}

std::string TBoardHighlight::MakeNameStem(std::string_view title)
{
    if (title.empty() || IsIdentifier(title))
        return std::string(title);
    const auto start = std::find_if(title.begin(), title.end(), IsIdentStart);
    if (start == title.end())
        return {};
    std::string stem(1, *start);
    std::copy_if(start + 1, title.end(), std::back_inserter(stem), IsIdentChar);
    return stem;
}

THighlightLook TBoardHighlight::LookFor(bool lit, bool active)
{
    if (lit && active)
        return hlGlow;
    return lit || active ? hlLit : hlResting;
}

void TBoardHighlight::BlendRing(TBitmap& bitmap, TColor color, float opacity, bool glow)
{
    // Device pixels: on a high-density screen the ring is as fine as the screen.
    const int width = bitmap.PixelWidth();
    const int height = bitmap.PixelHeight();
    // The ring is scaled by the size less one: a single row or column has no ring.
    if (width < 2 || height < 2)
        return;
    opacity = std::clamp(opacity, 0.0f, 1.0f);
    const TColor rgb = ColorToRGB(color);
    const float red = GetRValue(rgb);
    const float green = GetGValue(rgb);
    const float blue = GetBValue(rgb);
    const float sx = 2.0f / static_cast<float>(width - 1);
    const float sy = 2.0f / static_cast<float>(height - 1);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap.ScanLine(y);
        const float v = static_cast<float>(y) * sy - 1.0f;
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) * sx - 1.0f;
            const float d = u * u + v * v;
            if (d >= 1.0f)
                continue;
            std::uint32_t pixel = row[x];
            float weight = DiscWeight;
            if (d >= DiscLimit) {
                weight = 1.0f - 8.0f * std::fabs(std::sqrt(d) - RingPeak);
                if (glow) {
                    weight *= 2.0f;
                    if (weight > 1.0f) {
                        pixel = WhitePixel;
                        weight = 2.0f - weight;
                    }
                }
            }
            const float a = weight * opacity;
            row[x] = (pixel & 0xFF000000u) | BlendChannel(pixel, 16, red, a) | BlendChannel(pixel, 8, green, a)
                     | BlendChannel(pixel, 0, blue, a);
        }
    }
}

void TBoardHighlight::BuildLooks(TCanvas& source)
{
    const float opacities[] = {FRestingOpacity, FLitOpacity, FGlowOpacity};
    for (THighlightLook look : {hlResting, hlGlow, hlLit}) {
        TBitmap& bitmap = FLooks[look];
        bitmap.SetSize(Width(), Height(), source.Scale());
        BitBlt(bitmap.Canvas(), 0, 0, Width(), Height(), source, 0, 0);
        BlendRing(bitmap, FKindColor, opacities[look], look == hlGlow);
    }
}

void TBoardHighlight::Paint()
{
    if (IsDesigning())
        BuildLooks(Canvas());
    else if (!FLooksBuilt)
        FirstPaintSetup();
    BitBlt(Canvas(), 0, 0, Width(), Height(), FLooks[LookFor(FLit, FActive)].Canvas(), 0, 0);
    if (HasKeyboardFocus())
        Canvas().DrawFocusRect(ClientRect());
}

void TBoardHighlight::FirstPaintSetup()
{
    FLooksBuilt = true;
    BuildLooks(Canvas());
    ListInMenu();
}

void TBoardHighlight::ListInMenu()
{
    // Marked first: the menu entries made below must never be made twice.
    if (FListedInMenu)
        return;
    FListedInMenu = true;
    TBoardImage* board = BoardImage();
    FMenu.Set(board ? board->Menu() : nullptr);
    if (board)
        AddMenuEntries();
}

TBoardImage* TBoardHighlight::BoardImage() const
{
    TWinControl* parent = Parent();
    return parent && parent->ClassName() == "TBoardImage" ? static_cast<TBoardImage*>(parent) : nullptr;
}

bool TBoardHighlight::IsLinkedWith(const TControl* control) const
{
    if (control->ClassName() != "TBoardHighlight" || control->Parent() != Parent())
        return false;
    const auto* other = static_cast<const TBoardHighlight*>(control);
    return other->FTitle == FTitle && other->FHighlightType == FHighlightType;
}

std::vector<TBoardHighlight*> TBoardHighlight::LinkedHighlights() const
{
    std::vector<TBoardHighlight*> linked;
    if (TBoardImage* board = BoardImage())
        for (int i = 0; i < board->ControlCount(); ++i)
            if (IsLinkedWith(board->Controls(i)))
                linked.push_back(static_cast<TBoardHighlight*>(board->Controls(i)));
    return linked;
}

void TBoardHighlight::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
        MouseEnter(message.WParam);
        return;
    case CM_MOUSELEAVE:
        MouseLeave(message.WParam);
        return;
    default:
        TGraphicControl::WndProc(message);
    }
}

void TBoardHighlight::MouseEnter(std::uintptr_t marker)
{
    if (FLit)
        return;
    SetLit(true);
    if (FCreatePopup)
        ShowPopup();
    if (marker != PassedOnMarker)
        PassOn(CM_MOUSEENTER);
}

void TBoardHighlight::MouseLeave(std::uintptr_t marker)
{
    if (!FLit)
        return;
    if (FPopup && !FPinned) {
        if (FPopup->ContainsScreenPoint(GetCursorPos())) {
            FPopup->SetCloseOnLeave(true);
            PinPopup();
        } else {
            FPopup->Close();
        }
    }
    if (marker != PassedOnMarker)
        PassOn(CM_MOUSELEAVE);
}

void TBoardHighlight::PassOn(unsigned msg)
{
    for (TBoardHighlight* linked : LinkedHighlights())
        linked->Perform(msg, PassedOnMarker, 0);
}

void TBoardHighlight::Click()
{
    TGraphicControl::Click();
    PinPopup();
}

void TBoardHighlight::PinPopup()
{
    if (FPopup) {
        SetPinned(true);
        CheckMenuEntry(true);
    }
    for (TBoardHighlight* linked : LinkedHighlights()) {
        if (!linked->FPopup)
            continue;
        linked->SetPinned(true);
        linked->CheckMenuEntry(true);
        linked->FPopup->SetFocus();
    }
}

void TBoardHighlight::ShowPopup()
{
    if (FPopup) {
        if (!FPopup->Visible())
            SetPinned(false);
        FPopup->Show();
        // Wherever the keyboard was left, a popup that opens again has it on its first option.
        if (TRadioPanel* panel = FRadioPanel.Get(); panel && panel->Parent() == FPopup)
            panel->PrepareFocus();
        return;
    }
    // A window with this caption and tag is the popup of a linked highlight, which shows it.
    for (int i = 0; i < Screen->FormCount(); ++i) {
        const TForm* form = Screen->Forms(i);
        if (form->Caption() == FDisplayTitle && form->Tag() == FHighlightType)
            return;
    }
    BuildPopup();
}

void TBoardHighlight::BuildPopup()
{
    FPopup = new TPopupForm(this);
    SetPinned(false);
    TRadioPanel* panel = FRadioPanel.Get();
    TPoint designOrigin;
    int memoHeight = DefaultMemoHeight;
    if (panel)
        memoHeight = AdoptRadioPanel(designOrigin);
    else
        FPopup->SetBounds(FPopup->Left(), FPopup->Top(), MinPopupWidth, NoPanelPopupHeight);
    FPopup->SetCaption(FDisplayTitle);
    const int width = std::max(FPopup->Width(), MinPopupWidth);
    const int height = std::max(FPopup->Height(), MinPopupHeight);
    FPopup->SetBounds(FPopup->Left(), FPopup->Top(), width, height);
    FPopup->SetConstraints({width, height, 0, 0});
    FPopup->SetTag(FHighlightType);
    FPopup->SetPosition(poDesigned);
    const TPoint place = PopupPlacement(designOrigin);
    FPopup->SetBounds(place.X, place.Y, width, height);
    FPopup->OnClose = [this](TObject* sender, TCloseAction& action) { PopupClosed(sender, action); };
    FPopup->CreateContents(memoHeight, panel ? &panel->Lines() : nullptr);
    FPopup->KeepOnScreen();
    FPopup->Show();
    if (panel)
        panel->SetFocus();
    else
        FPopup->DoneButton()->SetFocus();
}

int TBoardHighlight::AdoptRadioPanel(TPoint& designOrigin)
{
    TRadioPanel* panel = FRadioPanel.Get();
    FPopup->OnActivate = panel->OnActivate;
    FPopup->OnDeactivate = panel->OnDeactivate;
    designOrigin = {panel->Left(), panel->Top()};
    panel->SetBounds(0, 0, panel->Width(), panel->Height());
    panel->SetVisible(true);
    FPopup->SetClientWidth(panel->Width());
    FPopup->SetClientHeight(panel->Height() + panel->MemoHeight() + RowsBesideMemo);
    panel->SetParent(FPopup);
    panel->SetAnchors(panel->FinalAnchors());
    panel->SetInPopup(true);
    return panel->MemoHeight();
}

TPoint TBoardHighlight::PopupPlacement(TPoint designOrigin) const
{
    // Host-form coordinates of the board, used as screen coordinates as they stand.
    const TWinControl* board = Parent();
    const int left = board ? board->Left() : 0;
    const int top = board ? board->Top() : 0;
    if (!FRadioPanel.Get())
        return {left, top + (board ? board->Height() : 0) + BelowBoardGap};
    // Where the panel was designed, shifted by as much as the board has moved since its first paint.
    const TBoardImage* image = BoardImage();
    const int dx = image ? image->DesignLeft() - designOrigin.X : 0;
    const int dy = image ? image->DesignTop() - designOrigin.Y : 0;
    return {left - dx, top - dy};
}

void TBoardHighlight::SetPopupActive(bool active)
{
    ApplyActive(active);
    TBoardImage* board = BoardImage();
    if (!board)
        return;
    // Each update moves a highlight to the end of the list: keep the index, lower the bound.
    int index = 0;
    int bound = board->ControlCount();
    while (index < bound) {
        TControl* control = board->Controls(index);
        if (control != this && IsLinkedWith(control)) {
            static_cast<TBoardHighlight*>(control)->ApplyActive(active);
            --bound;
        } else {
            ++index;
        }
    }
}

void TBoardHighlight::ApplyActive(bool active)
{
    SetActive(active);
    BringToFront();
}

void TBoardHighlight::PopupClosed(TObject*, TCloseAction&)
{
    CheckMenuEntry(false);
    if (FPopup)
        FPopup->SetCloseOnLeave(false);
    Unlight();
    for (TBoardHighlight* linked : LinkedHighlights())
        linked->Unlight();
}

void TBoardHighlight::DoneClick(TObject*)
{
    if (FPopup)
        FPopup->Close();
}

void TBoardHighlight::PreviousClick(TObject*)
{
    Step(-1);
}

void TBoardHighlight::NextClick(TObject*)
{
    Step(1);
}

void TBoardHighlight::Step(int delta)
{
    if (!FMenu.Get())
        return;
    const TMenuItem* entry = FindHighlightEntry(*FMenu.Get(), FHighlightType, FTitle);
    if (!entry)
        return;
    TMenuItem* target = NeighbourEntry(*entry, delta);
    if (FPopup)
        FPopup->Close();
    // The target's own handler, with this highlight as sender: it opens that popup pinned.
    if (target->OnClick)
        target->OnClick(this);
}

void TBoardHighlight::AddMenuEntries()
{
    TMainMenu* menu = FMenu.Get();
    if (!menu)
        return;
    TComponent& owner = menu->Owner() ? *menu->Owner() : *menu;
    TMenuItem* group = FindGroupEntry(*menu, FHighlightType);
    if (!group) {
        group = NewMenuEntry(owner, FreeComponentName(owner, GroupNamePrefix(FHighlightType)),
                             GroupCaption(FHighlightType));
        menu->Items()->Insert(GroupInsertIndex(*menu->Items(), FHighlightType), group);
    } else if (FindSubEntry(*group, FTitle)) {
        return;
    }
    if (FTitle.empty())
        return;
    const std::string stem = FNameStem.empty() ? FallbackStem : FNameStem;
    TMenuItem* entry = NewMenuEntry(owner, FreeComponentName(owner, stem), FTitle);
    entry->OnClick = [this](TObject* sender) { MenuEntryClick(sender); };
    FEntry.Set(entry);
    group->Add(entry);
}

void TBoardHighlight::CheckMenuEntry(bool checked)
{
    if (!FMenu.Get())
        return;
    if (TMenuItem* entry = FindHighlightEntry(*FMenu.Get(), FHighlightType, FTitle))
        entry->SetChecked(checked);
}

void TBoardHighlight::MenuEntryClick(TObject* sender)
{
    const bool closing = sender && sender->InheritsFrom("TMenuItem") && static_cast<TMenuItem*>(sender)->Checked();
    if (!closing) {
        Perform(CM_MOUSEENTER, 0, 0);
        PinPopup();
        Perform(CM_MOUSELEAVE, 0, 0);
        return;
    }
    if (FPopup) {
        FPopup->Close();
        return;
    }
    for (TBoardHighlight* linked : LinkedHighlights())
        if (linked->FPopup)
            linked->MenuEntryClick(sender);
}

void TBoardHighlight::SetRadioPanel(TRadioPanel* panel)
{
    if (panel == FRadioPanel.Get())
        return;
    if (panel && PanelTakenByOther(panel))
        return;
    LinkPanel(panel);
    if (panel && IsDesigning() && !IsLoading())
        OfferPanelToLinked(panel);
}

void TBoardHighlight::LinkPanel(TRadioPanel* panel)
{
    FRadioPanel.Set(panel);
}

bool TBoardHighlight::PanelTakenByOther(TRadioPanel* panel) const
{
    const TWinControl* parent = Parent();
    if (!parent)
        return false;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        const TControl* control = parent->Controls(i);
        if (control == this || control->ClassName() != "TBoardHighlight")
            continue;
        const auto* other = static_cast<const TBoardHighlight*>(control);
        if (other->FRadioPanel.Get() != panel || (other->FTitle == FTitle && other->FHighlightType == FHighlightType))
            continue;
        if (parent->IsDesigning())
            Application->MessageBox(panel->Name() + " has already been assigned to " + other->Name() + ".", "Error",
                                    MB_OK | MB_ICONERROR);
        return true;
    }
    return false;
}

void TBoardHighlight::OfferPanelToLinked(TRadioPanel* panel)
{
    for (TBoardHighlight* other : LinkedHighlights()) {
        if (other == this || other->FRadioPanel.Get() == panel)
            continue;
        const std::string question =
            Name() + "'s RadioPanel property changed. Synchronize linked component " + other->Name() + "?";
        if (Application->MessageBox(question, "Confirm", MB_YESNO | MB_ICONQUESTION) == IDYES)
            other->LinkPanel(panel);
    }
}

std::string TBoardHighlight::AccessibleName() const
{
    return StripAccelChars(FTitle);
}

std::string TBoardHighlight::AccessibleDescription() const
{
    std::string text = "Opens the " + StripAccelChars(FTitle) + " window";
    if (!FPopup || !FPopup->Visible())
        return text + "; it is closed";
    return text + (FPinned ? "; it is open and pinned" : "; it is open");
}

unsigned TBoardHighlight::AccessibleState() const
{
    const bool pinnedOpen = FPinned && FPopup && FPopup->Visible();
    return TGraphicControl::AccessibleState() | asCheckable | (pinnedOpen ? unsigned(asChecked) : 0u);
}

void TBoardHighlight::AccessiblePress()
{
    // As a pointer would: arrive, click and move away, so the popup is built, shown and pinned.
    Perform(CM_MOUSEENTER, 0, 0);
    Click();
    Perform(CM_MOUSELEAVE, 0, 0);
}

void TBoardHighlight::RegisterClass(TClassRegistry& registry)
{
    static constexpr std::pair<const char*, THighlightType> HighlightTypeNames[] = {
        {"htOptions", htOptions}, {"htSettings", htSettings}, {"htCalibration", htCalibration}};
    registry.Register<TBoardHighlight>()
        .Bool("CreatePopup", &TBoardHighlight::SetCreatePopup)
        .Enum("HighlightType", &TBoardHighlight::SetHighlightType, HighlightTypeNames)
        .Reference("RadioPanel", &TBoardHighlight::SetRadioPanel)
        .String("Title", &TBoardHighlight::SetTitle);
}
