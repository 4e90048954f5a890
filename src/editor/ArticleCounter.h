#pragma once

#include "TextCounts.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace quorvel {

// Keeps live counts of an article as it is edited: the characters of its title field and the
// words and characters of its body, from the design surface's document as it reports it or
// from the source text, whichever page the user edits.
class ArticleCounter : public QObject {
    Q_OBJECT
public:
    ArticleCounter(QLineEdit *title, QPlainTextEdit *source, QObject *parent = nullptr);

    int titleCharacters() const { return m_titleCharacters; }
    TextCounts bodyCounts() const { return m_body; }

    // The body is counted from the source text (true) or from the design surface (false).
    void setCountingSource(bool source);

    // "Title 54 characters · Body 812 words, 4,903 characters".
    static QString summary(int titleCharacters, const TextCounts &body);

    // The design surface's document changed.
    void reportSurfaceBody(const QString &html);

signals:
    void countsChanged();

private:
    void countTitle();
    void countBody();

    QLineEdit *m_title;
    QPlainTextEdit *m_source;
    QTimer *m_sourceTimer = nullptr;
    QString m_surfaceBody;
    bool m_countingSource = false;
    int m_titleCharacters = 0;
    TextCounts m_body;
};

} // namespace quorvel
