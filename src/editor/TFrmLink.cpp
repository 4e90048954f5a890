/*
 * Builds the "Add Link" dialog and keeps its preview field holding the anchor tag composed from
 * the text, address, target and style fields. Every edit, and each change of the target list,
 * calls EdtLinkTextChange, which rebuilds the tag through composeLinkTag; Enter in any line edit
 * confirms. OpenLinkDialog fills the text and address from LinkMemory only at the first opening,
 * runs the dialog modally and writes both back after it closes.
 */
#include "TFrmLink.h"
#include "LocalText.h"

#include "TagComposition.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace quorvel {

TFrmLink::TFrmLink(QWidget *parent)
    : BorderlessDialog(QSize(700, 322), QStringLiteral(":/editor/LinkTitle.png"), parent)
{
    setObjectName(QStringLiteral("TFrmLink"));
    setWindowTitle(tr("Add Link"));

    EdtLinkText = bodyLineEdit(PnlMain, "EdtLinkText", 369);
    EdtLinkURL = bodyLineEdit(PnlMain, "EdtLinkURL", 369);
    CbTarget = new QComboBox(PnlMain);
    CbTarget->setObjectName(QStringLiteral("CbTarget"));
    // The empty first entry means no target: EdtLinkTextChange passes an empty target for index 0,
    // so composeLinkTag leaves the attribute out.
    CbTarget->addItems({QString(), QStringLiteral("_self"), QStringLiteral("_blank"),
                        QStringLiteral("_top"), QStringLiteral("_parent")});
    CbTarget->setCurrentIndex(0);
    limitToDesignWidth(CbTarget, 145);
    EdtStyle = bodyLineEdit(PnlMain, "Edit3", 385);
    EdtLink = bodyLineEdit(PnlMain, "EdtLink", 611);
    // Shown until the first field change; from then on EdtLinkTextChange overwrites it with the
    // composed tag.
    EdtLink->setText(QStringLiteral("<a href=\"\"></a>"));

    auto *grid = new QGridLayout(PnlMain);
    grid->setContentsMargins(8, 10, 8, 10);
    grid->setVerticalSpacing(14);
    const std::pair<QString, QWidget *> rows[] = {{tr("Text"), EdtLinkText},
                                                  {tr("HREF"), EdtLinkURL},
                                                  {tr("Target"), CbTarget},
                                                  {tr("Style"), EdtStyle},
                                                  {tr("Preview    "), EdtLink}};
    int row = 0;
    for (const auto &[caption, field] : rows) {
        grid->addWidget(fieldLabel(caption, field), row, 0);
        grid->addWidget(field, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    // The loop leaves row at 5, so rows 0 to 4 hold the fields, row 5 takes the spare height and
    // the buttons span both columns in row 6.
    grid->setRowStretch(row, 1);
    grid->addLayout(buttonRow(), row + 1, 0, 1, 2);
    setFirstField(EdtLinkText);

    // EdtLink is connected too, so a hand edit of the tag calls EdtLinkTextChange, which puts the
    // composed tag back whenever it differs.
    for (QLineEdit *edit : {EdtLinkText, EdtLinkURL, EdtStyle, EdtLink}) {
        connect(edit, &QLineEdit::textChanged, this, &TFrmLink::EdtLinkTextChange);
        connect(edit, &QLineEdit::returnPressed, this, &TFrmLink::BtnConfirmClick);
    }
    connect(CbTarget, &QComboBox::currentIndexChanged, this, &TFrmLink::EdtLinkTextChange);
}

bool TFrmLink::OpenLinkDialog(LinkMemory &memory)
{
    if (!m_opened) {
        m_opened = true;
        EdtLinkText->setText(fromBytes(memory.text));
        EdtLinkURL->setText(fromBytes(memory.url));
    }
    bool result = runModal();
    // Written back however the dialog closed, so a cancelled opening still keeps what was typed.
    memory.text = toBytes(EdtLinkText->text());
    memory.url = toBytes(EdtLinkURL->text());
    return result;
}

void TFrmLink::EdtLinkTextChange()
{
    // Index 0 is the empty entry; any other index gives its name, e.g. index 2 gives "_blank".
    const QString target = CbTarget->currentIndex() > 0 ? CbTarget->currentText() : QString();
    const QString tag =
        composeLinkTag(EdtLinkText->text(), EdtLinkURL->text(), target, EdtStyle->text());
    // The preview field composes too; only a real change goes round once more.
    if (EdtLink->text() != tag)
        EdtLink->setText(tag);
}

} // namespace quorvel
