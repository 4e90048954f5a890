#pragma once

#include "PasteSource.h"

#include <QString>

class QWidget;

namespace quorvel {

// What the window holds while the user types, which the session reads but does not keep: the
// article's title and body as the editor shows them, the site article ID field, and which of
// the window's own fields a paste replaces.
class EditedFields {
public:
    virtual ~EditedFields() = default;

    virtual QString articleTitle() const = 0;
    virtual FormattedText articleBody() const = 0;
    virtual QString siteArticleId() const = 0;
    virtual bool pasteReplacesContent(const QWidget *field) const = 0;
    // Stores what the window holds for the shown website and article, before a command that
    // moves what is stored.
    virtual void storeNow() {}
};

} // namespace quorvel
