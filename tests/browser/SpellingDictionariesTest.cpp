// Finding and making the engine's dictionaries from the system's Hunspell dictionaries, with
// the real converter on a copy of the installed en_US dictionary; and the dictionary of the
// program's own fields, read in the background.
#include "SpellingDictionaries.h"
#include "FieldSpelling.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace quorvel;

class SpellingDictionariesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("QTWEBENGINE_DICTIONARIES_PATH"); }
    void withoutDictionariesSaysWhy();
    void convertsOnceAndAgainWhenTheWordListChanges();
    void aFolderTheUserNamedIsUsedAsItIs();
    void fieldDictionaryIsReadInTheBackground();

private:
    SpellingDictionaries::Folders foldersIn(const QTemporaryDir &dir) const
    {
        return {dir.filePath("hunspell"), dir.filePath("converted"), dir.filePath("words.txt")};
    }
};

void SpellingDictionariesTest::withoutDictionariesSaysWhy()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("hunspell")));
    const SpellingDictionaries dictionaries = SpellingDictionaries::prepare(foldersIn(dir));
    QVERIFY(dictionaries.languages().isEmpty());
    QVERIFY2(dictionaries.problem().contains("No Hunspell dictionary"),
             qPrintable(dictionaries.problem()));
    QVERIFY(qEnvironmentVariableIsEmpty("QTWEBENGINE_DICTIONARIES_PATH"));
}

void SpellingDictionariesTest::convertsOnceAndAgainWhenTheWordListChanges()
{
    if (SpellingDictionaries::converterProgram().isEmpty())
        QFAIL("qwebengine_convert_dict is missing: scripts/setup.sh installs it");
    QTemporaryDir dir;
    const SpellingDictionaries::Folders folders = foldersIn(dir);
    QVERIFY(QDir().mkpath(folders.hunspell));
    for (const char *file : {"en_US.dic", "en_US.aff"})
        QVERIFY2(QFile::copy(QString("/usr/share/hunspell/") + file, folders.hunspell + "/" + file),
                 "hunspell-en-us is missing: scripts/setup.sh installs it");

    SpellingDictionaries first = SpellingDictionaries::prepare(folders);
    QCOMPARE(first.languages(), QStringList{"en-US"});
    QCOMPARE(first.problem(), QString());
    QCOMPARE(qEnvironmentVariable("QTWEBENGINE_DICTIONARIES_PATH"), folders.converted);
    const QString made = folders.converted + "/en-US.bdic";
    const QDateTime firstMade = QFileInfo(made).lastModified();
    QVERIFY(QFileInfo(made).size() > 100000);

    // Up to date: not converted again (at the next start, without the variable it set).
    QTest::qWait(1100); // file times have whole seconds on some file systems
    qunsetenv("QTWEBENGINE_DICTIONARIES_PATH");
    SpellingDictionaries::prepare(folders);
    QCOMPARE(QFileInfo(made).lastModified(), firstMade);

    // A word list newer than the converted copy makes it again.
    QFile words(folders.personalWords);
    QVERIFY(words.open(QIODevice::WriteOnly));
    words.write("Quorvel\n");
    words.close();
    qunsetenv("QTWEBENGINE_DICTIONARIES_PATH");
    SpellingDictionaries::prepare(folders);
    QVERIFY(QFileInfo(made).lastModified() > firstMade);
    QVERIFY(!QFile::exists(made + ".part"));
}

void SpellingDictionariesTest::aFolderTheUserNamedIsUsedAsItIs()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("mine")));
    QFile own(dir.filePath("mine/de-DE.bdic"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("not converted here");
    own.close();
    qputenv("QTWEBENGINE_DICTIONARIES_PATH", QFile::encodeName(dir.filePath("mine")));

    const SpellingDictionaries dictionaries = SpellingDictionaries::prepare(foldersIn(dir));
    QCOMPARE(dictionaries.folder(), dir.filePath("mine"));
    QCOMPARE(dictionaries.languages(), QStringList{"de-DE"});
    QVERIFY(!QFileInfo::exists(dir.filePath("converted")));
}

void SpellingDictionariesTest::fieldDictionaryIsReadInTheBackground()
{
    QTemporaryDir dir;
    auto dictionary = [&dir](const char *name, const QByteArray &words) {
        for (const auto &[suffix, content] :
             {std::pair{".aff", QByteArray("SET UTF-8\n")}, std::pair{".dic", words}}) {
            QFile file(dir.filePath(QString::fromLatin1(name) + QLatin1String(suffix)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    };
    dictionary("xx_XX", "2\nhello\nworld\n");
    dictionary("yy_YY", "1\nhallo\n");

    FieldSpelling spelling;
    QSignalSpy read(&spelling, &FieldSpelling::dictionaryRead);
    spelling.load(dir.path(), QStringLiteral("xx-XX"), {QStringLiteral("quorvel")});
    QVERIFY(spelling.isReading());
    QVERIFY(!spelling.isMisspelt(QStringLiteral("helo")));
    // A word added while the dictionary is read is kept.
    spelling.addWord(QStringLiteral("zyx"));
    QVERIFY(read.wait());
    for (const char *word : {"hello", "quorvel", "zyx"})
        QVERIFY2(!spelling.isMisspelt(QString::fromLatin1(word)), word);
    QVERIFY(spelling.isMisspelt(QStringLiteral("helo")));

    // A language chosen while the first is still being read is the one that stays.
    read.clear();
    spelling.load(dir.path(), QStringLiteral("xx-XX"), {});
    spelling.load(dir.path(), QStringLiteral("yy-YY"), {});
    QTRY_VERIFY(!spelling.isReading());
    QTest::qWait(100);
    QCOMPARE(read.count(), 1);
    QVERIFY(spelling.isMisspelt(QStringLiteral("hello")));
    QVERIFY(!spelling.isMisspelt(QStringLiteral("hallo")));

    // A language with no dictionary checks nothing, at once.
    spelling.load(dir.path(), QStringLiteral("zz-ZZ"), {});
    QVERIFY(!spelling.isReading());
    QVERIFY(!spelling.isMisspelt(QStringLiteral("helo")));

    // Gone while its dictionary is still being read, as when the program closes at once.
    auto gone = std::make_unique<FieldSpelling>();
    gone->load(dir.path(), QStringLiteral("xx-XX"), {});
    gone.reset();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    QCoreApplication::processEvents();
}

QTEST_GUILESS_MAIN(SpellingDictionariesTest)
#include "SpellingDictionariesTest.moc"
