#pragma once

#include <string>

class TForm;

// A short line saying that an action is done, shown for a few seconds at the foot of the program
// window the user is in (a popup above the form, say), else of the form, over whatever lies there,
// so that no other window hides it. It takes neither the focus nor the pointer, so nothing the
// user does is interrupted, and screen readers say it politely. One line shows at a time; an
// empty text takes away the line shown, so that no earlier success stands beside a failure.
void ShowNotice(TForm& form, const std::string& text);
// The line shown now, in whichever window; empty when none is shown.
std::string ShownNotice();
