#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class Hunspell;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace quorvel {

// Spelling of the program's own text fields (the article title, the clause fields), which
// are widgets, not web fields, so the engine's checker cannot see them: they are checked
// with Hunspell itself, from the same system dictionary and the same word list that the
// engine's dictionaries are made of. Misspelt words are underlined in red; right-clicking one
// offers suggestions and "Add to dictionary".
class FieldSpelling : public QObject {
    Q_OBJECT
public:
    explicit FieldSpelling(QObject *parent = nullptr);
    ~FieldSpelling() override;

    // Reads the dictionary "<folder>/<language with _>.aff/.dic" and the word list; with no
    // dictionary every word counts as spelt well. A dictionary takes tens of milliseconds to
    // read, so it is read on another thread: until dictionaryRead(), no word counts as
    // misspelt. A later load replaces one still being read.
    void load(const QString &hunspellFolder, const QString &language, const QStringList &words);
    bool isReading() const { return m_dictionaryPending; }
    void addWord(const QString &word);

    void watch(QLineEdit *field);
    void watch(QPlainTextEdit *field);

    bool isMisspelt(const QString &word) const;
    QStringList suggestions(const QString &word) const;
    // The misspelt words of a text as start and length.
    QList<std::pair<int, int>> misspeltRanges(const QString &text) const;

signals:
    // The user chose "Add to dictionary" for the word.
    void addRequested(const QString &word);
    // The dictionary of the last load() is in use, and the fields are checked with it.
    void dictionaryRead();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void underline(QLineEdit *field);
    void recheckAll();
    void showMenu(QWidget *field, QMenu *menu, const QString &text, int position,
                  const std::function<void(int start, int length, const QString &)> &replace,
                  const QPoint &globalPos);

    void useDictionary(std::shared_ptr<Hunspell> hunspell);

    std::shared_ptr<Hunspell> m_hunspell;
    QFutureWatcher<std::shared_ptr<Hunspell>> m_reading;
    bool m_dictionaryPending = false;
    // The words of the load() being read and those added since; put in once it is read.
    QStringList m_wordsToAdd;
    QList<QLineEdit *> m_lines;
    QList<class MisspellingHighlighter *> m_highlighters;
};

} // namespace quorvel
