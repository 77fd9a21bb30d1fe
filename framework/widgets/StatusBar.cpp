/*
 * Shows either one simple text or a row of panels in a Qt status bar, and keeps the bar's
 * accessible name equal to the text on show. A change to a panel or to the list goes through
 * TStatusPanels::Changed and its OnChange to PanelsChanged, which brings the labels in line with
 * the panels. The labels of both modes exist side by side, and the simple-panel flag decides which
 * are visible. Changes of text, mode or wrapping end in ShownTextChanged, which updates the name
 * and may call OnTextChange.
 */
#include "framework/widgets/StatusBar.h"

#include "framework/core/Exceptions.h"
#include "framework/core/LayerCast.h"
#include "framework/kernel/QtBridge.h"
#include "framework/core/Strings.h"

#include <QAccessibleWidget>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

#include <algorithm>

namespace {

Qt::Alignment QtAlignment(TAlignment alignment)
{
    const Qt::Alignment horizontal = alignment == taRightJustify ? Qt::AlignRight
                                     : alignment == taCenter     ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

int FrameStyle(TStatusPanelBevel bevel)
{
    switch (bevel) {
    case pbLowered: return QFrame::Panel | QFrame::Sunken;
    case pbRaised: return QFrame::Panel | QFrame::Raised;
    default: return QFrame::NoFrame;
    }
}

// The bar as screen readers see it: its name is the shown text, and the labels that show that
// text are left out, so that a screen reader reading the bar says the text once.
class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StatusBar) {}

    // These four overrides belong together: with a count of zero, no lookup by index, interface or
    // position may still lead to a label.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// Qt asks this for objects of every kind. Anything but a status bar bridged to a TStatusBar gets
// null, which lets Qt go on to its other factories; the casts pass a null pointer along, so no
// separate check is needed.
QAccessibleInterface* StatusBarFactory(const QString&, QObject* object)
{
    auto* bar = qobject_cast<QStatusBar*>(object);
    auto* bridge = dynamic_cast<IBridge*>(bar);
    return bridge && LayerCast<TStatusBar>(bridge->Control()) ? new TStatusBarAccessible(bar) : nullptr;
}

QLabel* NewLabel()
{
    auto* label = new QLabel;
    // Left to itself, a QLabel guesses the format and would show a text containing tags such as
    // <b> as formatted text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}

void TStatusPanel::SetText(const std::string& text)
{
    if (text == FText)
        return;
    // Stored before the notification, because PanelsChanged reads the value back from the panel.
    FText = text;
    FOwner.Changed();
}

void TStatusPanel::SetWidth(int width)
{
    if (width == FWidth)
        return;
    FWidth = width;
    FOwner.Changed();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel)
{
    if (bevel == FBevel)
        return;
    FBevel = bevel;
    FOwner.Changed();
}

void TStatusPanel::SetAlignment(TAlignment alignment)
{
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    FOwner.Changed();
}

TStatusPanel* TStatusPanels::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw Exception("Status panel index out of bounds (" + std::to_string(index) + ")");
    // The list keeps ownership. The pointer stays valid while other panels are added or deleted,
    // since each panel has its own allocation, and ends with this panel's Delete or with Clear.
    return FPanels[index].get();
}

TStatusPanel* TStatusPanels::Add()
{
    FPanels.push_back(std::make_unique<TStatusPanel>(*this));
    Changed();
    return FPanels.back().get();
}

void TStatusPanels::Delete(int index)
{
    // Called only for its range check, which throws before the list is touched.
    Items(index);
    FPanels.erase(FPanels.begin() + index);
    Changed();
}

void TStatusPanels::Clear()
{
    if (FPanels.empty())
        return;
    FPanels.clear();
    Changed();
}

void TStatusPanels::Changed() const
{
    if (OnChange)
        OnChange();
}

TStatusBar::TStatusBar(TComponent* owner) : TWinControl(owner, new TBridge<QStatusBar>(this)), FSimpleLabel(NewLabel())
{
    // The static makes the installation run once, with the first bar created; the comma expression
    // only supplies a value to store.
    static const bool installed = (QAccessible::installFactory(StatusBarFactory), true);
    (void)installed;
    Bar()->setSizeGripEnabled(true);
    Bar()->addWidget(FSimpleLabel, 1);
    // Hidden after addWidget, which shows a label that nobody has hidden explicitly.
    FSimpleLabel->hide();
    FPanels.OnChange = [this] { PanelsChanged(); };
    SetBounds(0, 0, 185, 19);
    SetAlign(alBottom);
}

QStatusBar* TStatusBar::Bar() const
{
    return static_cast<QStatusBar*>(Widget());
}

void TStatusBar::SetSimplePanel(bool simple)
{
    if (simple == FSimplePanel)
        return;
    FSimplePanel = simple;
    ShowSimplePanel();
}

void TStatusBar::SetSimpleText(const std::string& text)
{
    if (text == FSimpleText)
        return;
    FSimpleText = text;
    FSimpleLabel->setText(QString::fromStdString(text));
    ShownTextChanged();
}

void TStatusBar::SetSizeGrip(bool sizeGrip)
{
    if (sizeGrip == FSizeGrip)
        return;
    FSizeGrip = sizeGrip;
    Bar()->setSizeGripEnabled(sizeGrip);
}

void TStatusBar::SetWrapText(bool wrap)
{
    if (wrap == FWrapText)
        return;
    FWrapText = wrap;
    // Existing labels are switched here; labels made later take the stored flag in PanelsChanged.
    FSimpleLabel->setWordWrap(wrap);
    for (QLabel* label : FLabels)
        label->setWordWrap(wrap);
    ShownTextChanged();
}

// Only measures and resizes nothing. The result is never below the minimum, which is also the
// answer when no visible label has text.
int TStatusBar::FittingHeight(int minimum) const
{
    // The bar keeps the same rows around its labels whatever their height: a label that needs
    // more rows than it has makes the bar that much taller.
    if (QLayout* layout = Bar()->layout())
        layout->activate();
    int height = minimum;
    const auto fit = [this, &height](const QLabel* label) {
        // isHidden tells whether the label itself was hidden, so the labels of the other mode are
        // skipped, yet the measurement also works before the window is shown.
        if (label->isHidden() || label->text().isEmpty())
            return;
        // A label without a width yet cannot be wrapped to it, so its size hint serves instead.
        const int needed = FWrapText && label->width() > 0 ? label->heightForWidth(label->width())
                                                           : label->sizeHint().height();
        // In a bar 19 high, a label 15 high that needs 30 gives 19 - 15 + 30 = 34.
        height = std::max(height, Bar()->height() - label->height() + needed);
    };
    fit(FSimpleLabel);
    for (const QLabel* label : FLabels)
        fit(label);
    return height;
}

void TStatusBar::ShowSimplePanel()
{
    FSimpleLabel->setVisible(FSimplePanel);
    for (QLabel* label : FLabels)
        label->setVisible(!FSimplePanel);
    ShownTextChanged();
}

void TStatusBar::ShownTextChanged()
{
    // The bar keeps Qt's own accessible interface: give it the shown text as its name, which
    // also announces the change to screen readers.
    Bar()->setAccessibleName(QString::fromStdString(AccessibleName()));
    AccessibleChanged();
    // While wrapping, a new text can need more or fewer rows, so the owner gets the chance to ask
    // for FittingHeight again. Turning wrapping off does not call it, because the flag is already
    // cleared by then.
    if (FWrapText && OnTextChange)
        OnTextChange(this);
}

void TStatusBar::PanelsChanged()
{
    // A new count re-adds every label, so that only the last one stretches.
    if (static_cast<int>(FLabels.size()) != FPanels.Count()) {
        // Deleting a label also takes it out of the bar's layout.
        for (QLabel* label : FLabels)
            delete label;
        FLabels.clear();
        for (int i = 0; i < FPanels.Count(); ++i) {
            FLabels.push_back(NewLabel());
            FLabels.back()->setWordWrap(FWrapText);
            Bar()->addWidget(FLabels.back(), i == FPanels.Count() - 1 ? 1 : 0);
        }
    }
    for (int i = 0; i < FPanels.Count(); ++i) {
        const TStatusPanel* panel = FPanels[i];
        QLabel* label = FLabels[i];
        label->setText(QString::fromStdString(panel->Text()));
        // Equal minimum and maximum fix the width of every panel but the last, which takes the
        // remaining space. Widths of 50, 80 and 100 in a wide bar give exactly 50 and 80, then at
        // least 100. No old maximum sticks to the last label, since a new count makes new labels.
        label->setMinimumWidth(panel->Width());
        if (i < FPanels.Count() - 1)
            label->setMaximumWidth(panel->Width());
        label->setFrameStyle(FrameStyle(panel->Bevel()));
        label->setAlignment(QtAlignment(panel->Alignment()));
    }
    // Adding labels to the bar shows them, so the current mode is applied again; this also
    // refreshes the accessible name.
    ShowSimplePanel();
}

// Follows the same flag as the labels' visibility, so the name matches what is seen. Panel texts
// are taken in order, empty ones included.
std::string TStatusBar::AccessibleName() const
{
    if (FSimplePanel)
        return FSimpleText;
    std::vector<std::string> texts;
    for (int i = 0; i < FPanels.Count(); ++i)
        texts.push_back(FPanels[i]->Text());
    return JoinLines(texts, " ");
}
