#pragma once

#include <string>

class TForm;

// A short line saying that an action is done, shown at the foot of the form's client area for a
// few seconds over whatever lies there. It takes neither the focus nor the pointer, so nothing the
// user does is interrupted, and screen readers say it politely. An empty text takes away the line
// shown, so that no earlier success stands beside a failure.
void ShowNotice(TForm& form, const std::string& text);
// The line the form shows now; empty when none is shown.
std::string ShownNotice(const TForm& form);
