#pragma once

#include <QtGlobal>
#include <qnamespace.h>

class QKeyEvent;

namespace quorvel {

// The shortcut table names keys of the main keyboard by their place, which is the same on
// every layout. These give the key code a key press stands for in that table:
//  - the digit row gives its digit on any layout (French "&" or Shift+"1" "!" is 1);
//  - a letter key gives the layout's own letter, or, where the layout has no Latin letter
//    there (Cyrillic), the letter of the US layout at that place;
//  - other keys (function keys, the keypad) keep their key code.
// The place comes from the platform's native scan code where it gives one; without one,
// Shift+digit symbols of the US layout are read as their digits.
int shortcutKeyOf(const QKeyEvent &event);
int shortcutKey(int key, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers);

// What the platform's native scan code of a main-keyboard key is, given its Linux input
// (evdev) code: X11 and Wayland key codes are evdev codes + 8; Windows scan codes are the
// evdev codes themselves.
quint32 nativeScanCodeOfEvdev(quint32 evdevCode);

} // namespace quorvel
