#pragma once

#include "FillValue.h"

#include <QString>

class QWidget;

namespace quorvel {

// A body to paste: its markup for fields that take formatting, its text for those that don't.
struct FormattedText {
    QString markup;
    QString plainText;
};

// Where the paste commands take their values from.
class PasteSource {
public:
    virtual ~PasteSource() = default;

    // The text of every value but the body; clauses with CR LF line ends.
    virtual QString textOf(const FillValue &value) const = 0;
    // The body as the editor's page in front shows it; an empty markup pastes nothing.
    virtual FormattedText body() const = 0;
    // True for a field whose whole content a paste replaces rather than adds to.
    virtual bool pasteReplacesContent(const QWidget *field) const = 0;
    // Why the value cannot be pasted now (a password not yet read from the keyring); empty
    // when it can.
    virtual QString unavailable(const FillValue &) const { return {}; }
};

} // namespace quorvel
