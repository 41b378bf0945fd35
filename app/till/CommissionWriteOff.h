#pragma once

#include "TillSelection.h"

#include <functional>

class QWidget;

// F3 on the till: refuses with its message when the user may not write off
// or nothing is listed, else disables the till and opens the write-off
// screen over it. repaint redraws the till's list after a write-off; relist
// reads it anew (and returns it) when the records changed on another terminal.
void OpenCommissionWriteOff(const TillSelection& selection, std::function<void()> repaint, QWidget* till,
                            std::function<TillSelection()> relist = {});
