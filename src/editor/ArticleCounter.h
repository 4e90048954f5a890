#pragma once

#include "TextCounts.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTimer;
class QWebChannel;
class QWebEnginePage;

namespace quorvel {

// Keeps live counts of an article as it is edited: the characters of its title field and the
// words and characters of its body, read from the design surface (which pushes its body to
// the program as it changes) or from the source text, whichever page the user edits.
class ArticleCounter : public QObject {
    Q_OBJECT
public:
    ArticleCounter(QLineEdit *title, QWebEnginePage *designSurface, QPlainTextEdit *source,
                   QObject *parent = nullptr);

    int titleCharacters() const { return m_titleCharacters; }
    TextCounts bodyCounts() const { return m_body; }

    // The body is counted from the source text (true) or from the design surface (false).
    void setCountingSource(bool source);

    // "Title 54 characters · Body 812 words, 4,903 characters".
    static QString summary(int titleCharacters, const TextCounts &body);

    // Called by the design surface's script with the body's markup.
    Q_INVOKABLE void reportSurfaceBody(const QString &html);

signals:
    void countsChanged();

private:
    void installSurfaceScript(QWebEnginePage *page);
    void countTitle();
    void countBody();

    QLineEdit *m_title;
    QPlainTextEdit *m_source;
    QWebChannel *m_channel = nullptr;
    QTimer *m_sourceTimer = nullptr;
    QString m_surfaceBody;
    bool m_countingSource = false;
    int m_titleCharacters = 0;
    TextCounts m_body;
};

} // namespace quorvel
