#pragma once

#include "BorderlessDialog.h"

#include <string>

class QLineEdit;

namespace quorvel {

class DocumentLoader;
class TWebbrowser;

// The image address and alternative text the image dialog remembers across openings and runs.
struct ImageMemory {
    std::string source;
    std::string alt;
};

// The image dialog: composes an image tag from an address, a size and an alternative text,
// and shows the image as the tag draws it. The tag (EdtPreview) may be edited by hand before
// Confirm; the caller inserts it after a confirmed opening. The drawing follows the fields
// without holding up typing, and ends on the newest tag.
class TFrmImage : public BorderlessDialog {
    Q_OBJECT
public:
    explicit TFrmImage(QWidget *parent = nullptr);

    // At the first opening the address and alternative text come from `memory`; later
    // openings show what the dialog held at its last close. However it closes, the address
    // and alternative text are written back to `memory`. Returns `confirmed`.
    bool OpenImageDialog(ImageMemory &memory);

    QLineEdit *EdtIMGSRC = nullptr;
    QLineEdit *EdtWidth = nullptr;
    QLineEdit *EdtHeight = nullptr;
    QLineEdit *EdtAlt = nullptr;
    QLineEdit *EdtStyle = nullptr; // object name "Edit4"; a style field the tag does not use
    QLineEdit *EdtPreview = nullptr;
    TWebbrowser *WebPreview = nullptr; // object name "WebBrowser1"

    void EdtAltChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DocumentLoader *m_previewLoader;
    bool m_opened = false;
};

} // namespace quorvel
