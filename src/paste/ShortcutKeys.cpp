/*
 * Translates a key press into the key code the shortcut table uses, by keyboard position rather
 * than by layout. shortcutKey maps the native scan code through a US-layout table indexed by evdev
 * code. For the digit row it takes that position's digit; for a letter key it takes the US letter
 * where the layout gives no Latin letter. Without a usable scan code, Shift+digit symbols are read
 * as their digits, and keypad keys keep their own code.
 */
#include "ShortcutKeys.h"

#include <QKeyEvent>

#include <array>

namespace quorvel {

namespace {

#ifdef Q_OS_WIN
constexpr quint32 kScanCodeOffset = 0;
#else
// Native codes outside Windows are evdev codes shifted by this offset, as nativeScanCodeOfEvdev
// also assumes.
constexpr quint32 kScanCodeOffset = 8;
#endif

// The US layout's keys of the main keyboard by evdev code (KEY_1 = 2 ... KEY_M = 50).
constexpr quint32 kFirstEvdev = 2;
constexpr std::array<char, 49> kUsKeys = {
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 0, 0, 0, 0, // 2..15
    'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0, 0, 0, 0, // 16..29
    'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0,   0, 0, 0, 0, // 30..43
    'Z', 'X', 'C', 'V', 'B', 'N', 'M'};                           // 44..50

char usKeyAt(quint32 nativeScanCode)
{
    // Codes below the table's first entry, including a zero scan code from a platform that reports
    // none, give 0, meaning no known place.
    if (nativeScanCode < kScanCodeOffset + kFirstEvdev)
        return 0;
    // Example on X11: code 10 is evdev 2, index 0, giving '1'. Zero entries and indices past 48
    // also give 0.
    const quint32 index = nativeScanCode - kScanCodeOffset - kFirstEvdev;
    return index < kUsKeys.size() ? kUsKeys[index] : 0;
}

bool isLatinLetter(int key)
{
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

// The digit under a shifted symbol of the US layout's digit row.
int usShiftedDigit(int key)
{
    switch (key) {
    case Qt::Key_Exclam:
        return Qt::Key_1;
    case Qt::Key_At:
        return Qt::Key_2;
    case Qt::Key_NumberSign:
        return Qt::Key_3;
    case Qt::Key_Dollar:
        return Qt::Key_4;
    case Qt::Key_Percent:
        return Qt::Key_5;
    case Qt::Key_AsciiCircum:
        return Qt::Key_6;
    case Qt::Key_Ampersand:
        return Qt::Key_7;
    case Qt::Key_Asterisk:
        return Qt::Key_8;
    case Qt::Key_ParenLeft:
        return Qt::Key_9;
    case Qt::Key_ParenRight:
        return Qt::Key_0;
    default:
        return 0;
    }
}

} // namespace

int shortcutKey(int key, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::KeypadModifier))
        return key;
    if (const char usKey = usKeyAt(nativeScanCode)) {
        const bool digitRow = usKey >= '0' && usKey <= '9';
        // A Cyrillic layout reports a non-Latin key here, so the US letter wins; a French digit
        // row reports '&' but still gives '1'.
        if (digitRow || !isLatinLetter(key))
            return usKey; // Qt's key codes of digits and letters are their ASCII codes
        return key;
    }
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        if (const int digit = usShiftedDigit(key))
            return digit;
    }
    return key;
}

int shortcutKeyOf(const QKeyEvent &event)
{
    return shortcutKey(event.key(), event.nativeScanCode(), event.modifiers());
}

quint32 nativeScanCodeOfEvdev(quint32 evdevCode)
{
    return evdevCode + kScanCodeOffset;
}

} // namespace quorvel
