#pragma once

#include <QString>

// Types keys one after another, each to the widget that has the focus when
// it is sent, without letting the event loop run in between: keys that come
// faster than the program deals with them. "\t" is Tab, "\b" Backspace,
// "\r" Enter and "\x1b" Esc; other characters are typed as text.
void typeBurst(const QString& keys);
