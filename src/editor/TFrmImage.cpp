#include "TFrmImage.h"

#include "HtmlDocument.h"
#include "TWebbrowser.h"
#include "TagComposition.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace quorvel {

TFrmImage::TFrmImage(QWidget *parent)
    : BorderlessDialog(QSize(873, 350), QStringLiteral(":/editor/ImageTitle.png"), parent)
{
    setObjectName(QStringLiteral("TFrmImage"));
    setWindowTitle(tr("Add Image"));

    EdtIMGSRC = placedLineEdit(PnlMain, "EdtIMGSRC", 64, 24, 401);
    EdtWidth = placedLineEdit(PnlMain, "EdtWidth", 96, 78, 121);
    EdtHeight = placedLineEdit(PnlMain, "EdtHeight", 336, 75, 121);
    EdtAlt = placedLineEdit(PnlMain, "EdtAlt", 88, 120, 393);
    Edit4 = placedLineEdit(PnlMain, "Edit4", 105, 162, 329);
    EdtPreview = placedLineEdit(PnlMain, "EdtPreview", 96, 213, 697);
    WebBrowser1 = new TWebbrowser(PnlMain);
    WebBrowser1->confineToArticle(); // the tag the writer composes, drawn as in the article
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setGeometry(488, 8, 315, 201);
    WebBrowser1->setFocusPolicy(Qt::NoFocus);
    WebBrowser1->navigate(QStringLiteral("about:blank"));
    placeButtons(330, 263);

    fieldLabel(tr("SRC"), EdtIMGSRC);
    fieldLabel(tr("Width"), EdtWidth);
    // "Height" stands between the two size fields.
    auto *heightLabel = new QLabel(tr("Height"), PnlMain);
    heightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    heightLabel->setGeometry(EdtWidth->geometry().right() + 8, EdtHeight->y(),
                             EdtHeight->x() - EdtWidth->geometry().right() - 16,
                             EdtHeight->height());
    fieldLabel(tr("Alt"), EdtAlt);
    fieldLabel(tr("Style"), Edit4);
    fieldLabel(tr("Preview"), EdtPreview);

    for (QLineEdit *edit : {EdtIMGSRC, EdtWidth, EdtHeight, EdtAlt})
        connect(edit, &QLineEdit::textChanged, this, &TFrmImage::EdtAltChange);
    EdtIMGSRC->installEventFilter(this);
}

bool TFrmImage::OpenImageDialog(ImageMemory &memory)
{
    if (!m_opened) {
        m_opened = true;
        EdtIMGSRC->setText(QString::fromLocal8Bit(memory.source));
        EdtAlt->setText(QString::fromLocal8Bit(memory.alt));
    }
    bool result = runModal();
    memory.source = EdtIMGSRC->text().toLocal8Bit().toStdString();
    memory.alt = EdtAlt->text().toLocal8Bit().toStdString();
    return result;
}

void TFrmImage::EdtAltChange()
{
    EdtPreview->setText(
        composeImageTag(EdtIMGSRC->text(), EdtAlt->text(), EdtWidth->text(), EdtHeight->text()));
    showPreview();
}

bool TFrmImage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EdtIMGSRC && event->type() == QEvent::FocusOut)
        EdtAltChange();
    return BorderlessDialog::eventFilter(watched, event);
}

void TFrmImage::showPreview()
{
    // Loading waits for the engine while typing goes on; keystrokes meanwhile ask for one
    // more load of the newest tag instead of loads nested inside each other.
    if (m_previewLoading) {
        m_previewPending = true;
        return;
    }
    m_previewLoading = true;
    do {
        m_previewPending = false;
        try {
            LoadDocumentHtml(WebBrowser1, EdtPreview->text());
        } catch (const HtmlDocumentError &) {
            // The preview keeps showing the previous tag.
        }
    } while (m_previewPending);
    m_previewLoading = false;
}

} // namespace quorvel
