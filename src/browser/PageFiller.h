#pragma once

class QString;

namespace quorvel {

class SecretClipboard;

// Writes into whatever has the keyboard focus the way a user pastes: the value goes on the
// system clipboard and a synthetic Ctrl+V follows. This works alike for input fields, text
// areas, rich-text editors and fields inside frames, and for the program's own fields.
// Both functions return once the keys have been delivered (about 200 ms).
namespace PageFiller {

// Puts the text on the clipboard and pastes it.
void WriteText(const QString &text);

// Pastes a secret (a password) the same way through the SecretClipboard, which marks it so
// that desktop clipboard histories do not record it and takes it off the clipboard again.
void WriteSecret(SecretClipboard &clipboard, const QString &secret);

// Puts formatted content on the clipboard (the markup as text/html, its text as
// text/plain, for fields that take no formatting) and pastes it.
void WriteHtml(const QString &markup, const QString &text);

// The synthetic Ctrl down, V down, V up, Ctrl up with their pauses, then seven passes of
// 20 ms that process pending events, during which the keys are delivered.
void sendPasteKeys();

} // namespace PageFiller

} // namespace quorvel
