#include "TFrmLink.h"

#include "TagComposition.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace quorvel {

TFrmLink::TFrmLink(QWidget *parent)
    : BorderlessDialog(QSize(700, 322), QStringLiteral(":/editor/LinkTitle.png"), parent)
{
    setObjectName(QStringLiteral("TFrmLink"));
    setWindowTitle(tr("Add Link"));

    EdtLinkText = placedLineEdit(PnlMain, "EdtLinkText", 90, 11, 369);
    EdtLinkURL = placedLineEdit(PnlMain, "EdtLinkURL", 90, 53, 369);
    CbTarget = new QComboBox(PnlMain);
    CbTarget->setObjectName(QStringLiteral("CbTarget"));
    CbTarget->addItems({QString(), QStringLiteral("_self"), QStringLiteral("_blank"),
                        QStringLiteral("_top"), QStringLiteral("_parent")});
    CbTarget->setCurrentIndex(0);
    CbTarget->setGeometry(90, 96, 145, 24);
    Edit3 = placedLineEdit(PnlMain, "Edit3", 90, 146, 385);
    EdtLink = placedLineEdit(PnlMain, "EdtLink", 80, 184, 611);
    EdtLink->setText(QStringLiteral("<a href=\"\"></a>"));
    placeButtons(194, 223);

    fieldLabel(tr("Text"), EdtLinkText);
    fieldLabel(tr("HREF"), EdtLinkURL);
    fieldLabel(tr("Target"), CbTarget);
    fieldLabel(tr("Style"), Edit3);
    fieldLabel(tr("Preview    "), EdtLink);

    for (QLineEdit *edit : {EdtLinkText, EdtLinkURL, Edit3, EdtLink}) {
        connect(edit, &QLineEdit::textChanged, this, &TFrmLink::EdtLinkTextChange);
        connect(edit, &QLineEdit::returnPressed, this, &TFrmLink::BtnConfirmClick);
    }
    connect(CbTarget, &QComboBox::currentIndexChanged, this, &TFrmLink::EdtLinkTextChange);
}

bool TFrmLink::OpenLinkDialog(LinkMemory &memory)
{
    if (!m_opened) {
        m_opened = true;
        EdtLinkText->setText(QString::fromLocal8Bit(memory.text));
        EdtLinkURL->setText(QString::fromLocal8Bit(memory.url));
    }
    bool result = runModal();
    memory.text = EdtLinkText->text().toLocal8Bit().toStdString();
    memory.url = EdtLinkURL->text().toLocal8Bit().toStdString();
    return result;
}

void TFrmLink::EdtLinkTextChange()
{
    const QString target = CbTarget->currentIndex() > 0 ? CbTarget->currentText() : QString();
    const QString tag =
        composeLinkTag(EdtLinkText->text(), EdtLinkURL->text(), target, Edit3->text());
    // The preview field composes too; only a real change goes round once more.
    if (EdtLink->text() != tag)
        EdtLink->setText(tag);
}

} // namespace quorvel
