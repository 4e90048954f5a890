#pragma once

#include "BorderlessDialog.h"

#include <string>

class QComboBox;
class QLineEdit;

namespace quorvel {

// The link text and address the link dialog remembers across openings and runs.
struct LinkMemory {
    std::string text;
    std::string url;
};

// "Add Link": composes an anchor tag from a text, an address, a target and a style. The
// caller inserts the composed tag (EdtLink) after a confirmed opening.
class TFrmLink : public BorderlessDialog {
    Q_OBJECT
public:
    explicit TFrmLink(QWidget *parent = nullptr);

    // At the first opening the text and address come from `memory`; later openings show
    // what the dialog held at its last close. However it closes, the text and address are
    // written back to `memory`. Returns `confirmed`.
    bool OpenLinkDialog(LinkMemory &memory);

    QLineEdit *EdtLinkText = nullptr;
    QLineEdit *EdtLinkURL = nullptr;
    QComboBox *CbTarget = nullptr;
    QLineEdit *EdtStyle = nullptr; // object name "Edit3"
    QLineEdit *EdtLink = nullptr;

    void EdtLinkTextChange();

private:
    bool m_opened = false;
};

} // namespace quorvel
