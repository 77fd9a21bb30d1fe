#pragma once

class QRadioButton;
class QTextDocument;
class QWidget;
class TRadioGroup;
class TRichEdit;
class TWinControl;

// The test seam: the Qt objects behind the layer's controls, for tests and benchmarks that inspect or
// drive what Qt shows. Program code has no business with them; the layer reaches its widgets itself.
namespace TestSeam {

QWidget* Widget(const TWinControl* control);
// Where the control's children live: the client area.
QWidget* ClientWidget(const TWinControl* control);
// The Qt button that stands for item index of the group.
QRadioButton* RadioButton(const TRadioGroup* group, int index);
QTextDocument* Document(const TRichEdit* rich);

}
