#pragma once

class QLineEdit;

namespace quorvel {

// Makes a password field show every hidden character as "*" rather than the style's dot.
// Whether it hides them at all stays the field's echo mode.
void maskWithAsterisks(QLineEdit *field);

} // namespace quorvel
