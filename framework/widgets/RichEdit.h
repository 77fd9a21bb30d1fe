#pragma once

#include "framework/widgets/Memo.h"

class QTextDocument;
class QTextEdit;

// Formatted text read from RTF, shown in the control's colour.
class TRichEdit : public TCustomMemo {
    LAYER_CLASS(TRichEdit, TCustomMemo)
public:
    explicit TRichEdit(TComponent* owner);

    // Replaces the content with the RTF document; on ERtfError the control is left empty and the error passes on.
    void LoadRtf(const std::string& rtf);
    std::string PlainText() const;

protected:
    void ReadOnlyChanged() override;

private:
    friend struct TestSeam;
    QTextDocument* Document() const;
    QTextEdit* Edit() const;
};
