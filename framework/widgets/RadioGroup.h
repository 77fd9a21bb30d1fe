#pragma once

#include "framework/widgets/GroupBox.h"
#include "framework/core/Strings.h"

#include <vector>

class QButtonGroup;
class QRadioButton;

// A group box with one radio button per item, at most one selected. Selecting another item,
// by the user or by SetItemIndex, runs OnClick at once, inside the call that made it, except
// while loading. The keyboard enters the group on the selected item and follows the selection.
class TRadioGroup : public TCustomGroupBox {
    LAYER_CLASS(TRadioGroup, TCustomGroupBox)
public:
    explicit TRadioGroup(TComponent* owner);

    // The items' captions; every change rebuilds the buttons.
    TStrings& Items() { return FItems; }
    const TStrings& Items() const { return FItems; }
    // The selected item, -1 for none.
    int ItemIndex() const { return FItemIndex; }
    // Throws for an index outside -1 .. Items().Count() - 1.
    void SetItemIndex(int index);
    int Columns() const { return FColumns; }
    void SetColumns(int columns);

protected:
    void ClientResized(int oldWidth, int oldHeight) override;
    void FontChanged() override;
    // The caption's height decides where the contents area begins.
    void TextChanged() override;

private:
    friend struct TestSeam;
    void ItemsChanged();
    void ButtonClicked(int index);
    void PushItemIndex();
    void FollowCheckWithKeyboard();
    void ArrangeButtons();

    TStrings FItems;
    int FItemIndex = -1;
    int FColumns = 1;
    QButtonGroup* FGroup;
    std::vector<QRadioButton*> FButtons;
};
