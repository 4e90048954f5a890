// Finding and making the engine's dictionaries from the system's Hunspell dictionaries, with
// the real converter on a copy of the installed en_US dictionary.
#include "SpellingDictionaries.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

class SpellingDictionariesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { qunsetenv("QTWEBENGINE_DICTIONARIES_PATH"); }
    void withoutDictionariesSaysWhy();
    void convertsOnceAndAgainWhenTheWordListChanges();
    void aFolderTheUserNamedIsUsedAsItIs();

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

QTEST_GUILESS_MAIN(SpellingDictionariesTest)
#include "SpellingDictionariesTest.moc"
