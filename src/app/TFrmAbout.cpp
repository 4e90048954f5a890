/*
 * Builds a fixed About dialog in the constructor: a logo and text column on top, then the licence,
 * the data folder, an optional spelling note and an Ok button that accepts. Only the data-folder
 * and spelling-note labels are kept as members, so the two setters can fill them at any time after
 * construction. The spelling note stays hidden until a non-empty note is set.
 */
#include "TFrmAbout.h"

#include "Addresses.h"
#include "InterfaceTexts.h"
#include "WindowFit.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvel {

TFrmAbout::TFrmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName("TFrmAbout");
    setWindowTitle(tr("About %1").arg(texts::applicationTitle));

    auto *logo = new QLabel;
    logo->setPixmap(QPixmap(":/quorvel/logo.svg")
                        .scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *name = new QLabel(QString("<b>%1</b>").arg(texts::applicationTitle));
    auto *maker = new QLabel(tr("The Quorvel team"));
    auto *version = new QLabel("Version: 2.1.17 Build 155 ");
    QString site = QString::fromLatin1(addresses::makerSite);
    // QString::arg fills every %1, so the same address serves as both the link target and its
    // visible text.
    auto *link = new QLabel(QString("<a href=\"%1\" style=\"color:blue\">%1</a>").arg(site));
    link->setObjectName("LblWebsite");
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Link clicks are caught through linkActivated and opened with QDesktopServices.
    connect(link, &QLabel::linkActivated, this,
            [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    auto *licence = new QLabel(
        tr("Quorvel is free software: you can redistribute it and/or modify it under the terms "
           "of the <a href=\"%1\" style=\"color:blue\">GNU General Public License</a>, "
           "version 3 or (at your option) any later version. It comes with no warranty.")
            .arg(QString::fromLatin1(addresses::licenceText)));
    licence->setObjectName("LblLicence");
    licence->setWordWrap(true);
    licence->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(licence, &QLabel::linkActivated, this,
            [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); });
    m_dataFolder = new QLabel;
    m_dataFolder->setObjectName("LblDataFolder");
    // Plain text keeps a path containing "<" or "&" from being read as markup.
    m_dataFolder->setTextFormat(Qt::PlainText);
    m_dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_dataFolder->setWordWrap(true);
    m_spellingNote = new QLabel;
    m_spellingNote->setObjectName("LblSpellingNote");
    m_spellingNote->setTextFormat(Qt::PlainText);
    m_spellingNote->setWordWrap(true);
    // Hidden from the start so that an unset note takes no room in the layout.
    m_spellingNote->hide();
    auto *ok = new QPushButton(tr("&Ok"));
    ok->setObjectName("BtnOk");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    for (QLabel *label : {name, maker, version, link})
        text->addWidget(label);
    auto *top = new QHBoxLayout;
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(text);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(licence);
    layout->addWidget(m_dataFolder);
    layout->addWidget(m_spellingNote);
    layout->addWidget(ok, 0, Qt::AlignRight);
    WindowFit::install(this);
}

void TFrmAbout::setDataFolder(const QString &folder, const QString &note)
{
    // On Windows, for example, "C:/q/Config/" is shown as "C:\q\Config\".
    QString text = tr("Data folder: %1").arg(QDir::toNativeSeparators(folder));
    // The note goes on its own line under the folder; an empty note leaves the single folder line.
    if (!note.isEmpty())
        text += "\n" + note;
    m_dataFolder->setText(text);
}

} // namespace quorvel

namespace quorvel {

void TFrmAbout::setSpellingNote(const QString &note)
{
    m_spellingNote->setText(note);
    // An empty note hides the label again instead of leaving a blank row.
    m_spellingNote->setVisible(!note.isEmpty());
}

} // namespace quorvel
