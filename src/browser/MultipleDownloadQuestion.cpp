/*
 * Asks the user whether a site may go on downloading several files. The question goes through a
 * replaceable asker, kept in a function-local static that starts out as a message box.
 * setMultipleDownloadAsker swaps the asker, and askAboutMultipleDownloads calls whichever one is
 * set.
 */
#include "MultipleDownloadQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace quorvel {

namespace {

bool askWithMessageBox(const QString &site, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    multipleDownloadQuestionText(site), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("MultipleDownloadQuestion"));
    // Plain text, so a site name holding markup characters shows as written.
    box.setTextFormat(Qt::PlainText);
    QPushButton *allow = box.addButton(QApplication::translate("MultipleDownloadQuestion", "Allow"),
                                       QMessageBox::AcceptRole);
    QPushButton *block = box.addButton(QApplication::translate("MultipleDownloadQuestion", "Block"),
                                       QMessageBox::RejectRole);
    // Block is both the default and the escape button, so Enter, Esc or closing the box all answer
    // false; only a click on Allow gives true.
    box.setDefaultButton(block);
    box.setEscapeButton(block);
    box.exec();
    return box.clickedButton() == allow;
}

MultipleDownloadAsker &asker()
{
    static MultipleDownloadAsker current = askWithMessageBox;
    return current;
}

} // namespace

QString multipleDownloadQuestionText(const QString &site)
{
    return QApplication::translate("MultipleDownloadQuestion",
                                   "This site wants to download several files: %1\n\n"
                                   "Allow it to download them?")
        .arg(site);
}

void setMultipleDownloadAsker(MultipleDownloadAsker newAsker)
{
    // An empty std::function would throw when called, so it is replaced by the message box.
    asker() = newAsker ? std::move(newAsker) : MultipleDownloadAsker(askWithMessageBox);
}

bool askAboutMultipleDownloads(const QString &site, QWidget *parent)
{
    return asker()(site, parent);
}

} // namespace quorvel
