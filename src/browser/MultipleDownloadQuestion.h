#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quorvel {

// Answers "This site wants to download several files": true lets the site go on. Asked once
// when a page starts a second download without the user's click or key press in between.
using MultipleDownloadAsker = std::function<bool(const QString &site, QWidget *parent)>;

QString multipleDownloadQuestionText(const QString &site);

// Who answers. By default a message box whose default button blocks the downloads; tests put
// their own answer here. An empty asker restores the message box.
void setMultipleDownloadAsker(MultipleDownloadAsker asker);
bool askAboutMultipleDownloads(const QString &site, QWidget *parent);

} // namespace quorvel
