/*
 * Composes an image tag from the source, width, height and alt fields, shows it in a tag field,
 * and draws it in a preview browser limited to article rendering. A change in any of those four
 * fields recomposes the tag and loads it into the preview; leaving the source field does so as
 * well. OpenImageDialog loads the source and alt from the caller's memory only on its first call,
 * runs the dialog modally, and then writes both fields back into the memory.
 */
#include "TFrmImage.h"
#include "LocalText.h"

#include "DocumentLoader.h"
#include "TWebbrowser.h"
#include "TagComposition.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace quorvel {

namespace {

// The preview's largest size; half of it is its smallest.
const QSize imagePreviewSize(315, 201);

} // namespace

TFrmImage::TFrmImage(QWidget *parent)
    : BorderlessDialog(QSize(873, 350), QStringLiteral(":/editor/ImageTitle.png"), parent)
{
    setObjectName(QStringLiteral("TFrmImage"));
    setWindowTitle(tr("Add Image"));

    // The numbers are the fields' designed widths in pixels.
    EdtIMGSRC = bodyLineEdit(PnlMain, "EdtIMGSRC", 401);
    EdtWidth = bodyLineEdit(PnlMain, "EdtWidth", 121);
    EdtHeight = bodyLineEdit(PnlMain, "EdtHeight", 121);
    EdtAlt = bodyLineEdit(PnlMain, "EdtAlt", 393);
    EdtStyle = bodyLineEdit(PnlMain, "Edit4", 329);
    EdtPreview = bodyLineEdit(PnlMain, "EdtPreview", 697);
    WebPreview = new TWebbrowser(PnlMain);
    WebPreview->confineToArticle(); // the tag the writer composes, drawn as in the article
    WebPreview->setObjectName(QStringLiteral("WebBrowser1"));
    WebPreview->setAccessibleName(tr("Image preview"));
    WebPreview->setMinimumSize(imagePreviewSize / 2);
    WebPreview->setMaximumSize(imagePreviewSize);
    WebPreview->setFocusPolicy(Qt::NoFocus);
    // EdtAltChange loads each composed tag into the preview page through this loader.
    m_previewLoader = new DocumentLoader(WebPreview->page());

    // The fields at the left with the rendered image beside them, the tag under both.
    auto *grid = new QGridLayout(PnlMain);
    grid->setContentsMargins(8, 8, 8, 10);
    grid->setHorizontalSpacing(8);
    grid->addWidget(fieldLabel(tr("SRC"), EdtIMGSRC), 0, 0);
    grid->addWidget(EdtIMGSRC, 0, 1);
    grid->addWidget(fieldLabel(tr("Width"), EdtWidth), 1, 0);
    // "Height" stands between the two size fields.
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(EdtWidth);
    sizeRow->addSpacing(16);
    sizeRow->addWidget(fieldLabel(tr("Height"), EdtHeight));
    sizeRow->addWidget(EdtHeight);
    sizeRow->addStretch();
    grid->addLayout(sizeRow, 1, 1);
    grid->addWidget(fieldLabel(tr("Alt"), EdtAlt), 2, 0);
    grid->addWidget(EdtAlt, 2, 1);
    grid->addWidget(fieldLabel(tr("Style"), EdtStyle), 3, 0);
    grid->addWidget(EdtStyle, 3, 1);
    // The preview spans the four field rows in the third column, beside the fields.
    grid->addWidget(WebPreview, 0, 2, 4, 1);
    grid->addWidget(fieldLabel(tr("Preview"), EdtPreview), 4, 0);
    // The tag field spans the field column and the preview column.
    grid->addWidget(EdtPreview, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(5, 1);
    grid->addLayout(buttonRow(), 6, 0, 1, 3);
    setFirstField(EdtIMGSRC);

    // Each keystroke in any of these four fields recomposes the tag and reloads the preview.
    for (QLineEdit *edit : {EdtIMGSRC, EdtWidth, EdtHeight, EdtAlt})
        connect(edit, &QLineEdit::textChanged, this, &TFrmImage::EdtAltChange);
    // The source field is filtered for its focus-out, which eventFilter turns into a
    // recomposition.
    EdtIMGSRC->installEventFilter(this);
}

bool TFrmImage::OpenImageDialog(ImageMemory &memory)
{
    // Only the first opening takes the stored source and alt; later openings keep what the fields
    // hold.
    if (!m_opened) {
        m_opened = true;
        EdtIMGSRC->setText(fromBytes(memory.source));
        EdtAlt->setText(fromBytes(memory.alt));
    }
    bool result = runModal();
    // Written back whatever runModal returned, so a cancelled dialog still updates the memory.
    memory.source = toBytes(EdtIMGSRC->text());
    memory.alt = toBytes(EdtAlt->text());
    return result;
}

void TFrmImage::EdtAltChange()
{
    EdtPreview->setText(
        composeImageTag(EdtIMGSRC->text(), EdtAlt->text(), EdtWidth->text(), EdtHeight->text()));
    m_previewLoader->load(EdtPreview->text());
}

bool TFrmImage::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the field composes; the dialog closing or losing the screen's focus does not.
    if (watched == EdtIMGSRC && event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
        EdtAltChange();
    return BorderlessDialog::eventFilter(watched, event);
}

} // namespace quorvel
