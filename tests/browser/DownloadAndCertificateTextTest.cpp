/*
 * Checks the download, certificate and profile-folder helpers with table-driven googletest cases.
 * Parameterised suites pass each NameCase or SafeNameCase row through uniqueDownloadFileName or
 * safeDownloadFileName, and the PrintTo overloads give gtest a readable label for a failing row.
 * The plain tests loop over local case arrays and stream the inputs into each failed expectation
 * so the failing row can be identified. The profile-path test sets two XDG environment variables
 * for the process and puts back their earlier state before it returns.
 */
#include "BrowserProfile.h"
#include "CertificateErrors.h"
#include "CertificateQuestion.h"
#include "DownloadNames.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <cstdlib>

using namespace quorvel;

namespace {

// One row of the unique-name suite: the suggested name, the names that already exist, and the name
// the helper must return.
struct NameCase {
    const char *name;
    std::vector<const char *> taken;
    const char *expected;
};

// gtest finds this overload by argument-dependent lookup in the same namespace as the row type,
// and uses it to label a failing parameter instead of printing its raw bytes.
void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << '"' << c.name << "\" with " << c.taken.size() << " taken";
}

class UniqueDownloadNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(UniqueDownloadNameTest, NumbersBeforeTheExtension)
{
    // The set turns each existence question into a hash lookup. The lambda captures it by
    // reference, so it must outlive the call.
    QSet<QString> taken;
    for (const char *name : GetParam().taken)
        taken.insert(QString::fromUtf8(name));
    // Existence is answered only by the lambda from the set, so each row can describe any folder
    // contents without files on disk.
    const QString result =
        uniqueDownloadFileName(QString::fromUtf8(GetParam().name),
                               [&](const QString &candidate) { return taken.contains(candidate); });
    EXPECT_EQ(result.toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UniqueDownloadNameTest,
    testing::Values(NameCase{"report.pdf", {}, "report.pdf"},
                    NameCase{"report.pdf", {"report (1).pdf"}, "report.pdf"},
                    NameCase{"report.pdf", {"report.pdf"}, "report (1).pdf"},
                    NameCase{"report.pdf", {"report.pdf", "report (1).pdf"}, "report (2).pdf"},
                    // a gap is filled: the first free number wins
                    NameCase{"report.pdf", {"report.pdf", "report (2).pdf"}, "report (1).pdf"},
                    NameCase{"my.notes.txt", {"my.notes.txt"}, "my.notes (1).txt"},
                    NameCase{"photos.tar.gz", {"photos.tar.gz"}, "photos (1).tar.gz"},
                    NameCase{"README", {"README"}, "README (1)"},
                    NameCase{"trailing.", {"trailing."}, "trailing. (1)"},
                    NameCase{".profile", {".profile"}, ".profile (1)"},
                    NameCase{"Bericht März.odt", {"Bericht März.odt"}, "Bericht März (1).odt"}));

// One row of the sanitising suite: a suggested name and the bare file name expected from it.
struct SafeNameCase {
    const char *suggested;
    const char *expected;
};

void PrintTo(const SafeNameCase &c, std::ostream *os)
{
    *os << '"' << c.suggested << '"';
}

class SafeDownloadNameTest : public testing::TestWithParam<SafeNameCase> {};

TEST_P(SafeDownloadNameTest, KeepsAPlainNameInsideTheFolder)
{
    EXPECT_EQ(safeDownloadFileName(QString::fromUtf8(GetParam().suggested)).toStdString(),
              GetParam().expected);
}

// Only the last path component survives, after either slash kind. Surrounding spaces are trimmed,
// a leading dot is dropped and control characters such as tab and 0x01 are removed. 'download' is
// used when nothing usable is left, as for '..', 'folder/' or an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, SafeDownloadNameTest,
                         testing::Values(SafeNameCase{"report.pdf", "report.pdf"},
                                         SafeNameCase{"  spaced name.txt  ", "spaced name.txt"},
                                         SafeNameCase{"../../etc/passwd", "passwd"},
                                         SafeNameCase{"..\\..\\boot.ini", "boot.ini"},
                                         SafeNameCase{"/absolute/path.zip", "path.zip"},
                                         SafeNameCase{".bashrc", "bashrc"},
                                         SafeNameCase{"..", "download"},
                                         SafeNameCase{"folder/", "download"},
                                         SafeNameCase{"", "download"},
                                         SafeNameCase{"bad\tname\x01.txt", "badname.txt"}));

TEST(DownloadPercent, ScalesToAHundredAndSaysWhenTheSizeIsUnknown)
{
    // The percent is received over total, scaled to 100 and capped there, so 120 of 100 gives 100.
    // A zero total gives 0, and a negative total gives -1 for an unknown size. The last row, 3e9
    // of 6e9, expects 50 even though both sizes exceed an int.
    const struct {
        qint64 received, total;
        int expected;
    } cases[] = {{0, 100, 0},
                 {50, 100, 50},
                 {100, 100, 100},
                 {120, 100, 100},
                 {0, 0, 0}, // nothing running
                 {0, -1, -1},
                 {500, -1, -1},
                 // sizes beyond what an int holds
                 {3'000'000'000LL, 6'000'000'000LL, 50}};
    for (const auto &c : cases)
        EXPECT_EQ(downloadPercent(c.received, c.total), c.expected)
            << c.received << " of " << c.total;
}

TEST(CertificateQuestionText, NamesTheSiteTheProblemAndTheRisk)
{
    // Only fragments are checked, so the wording around the host, the problem sentence and the
    // word 'unsafe' can change freely. The question must still end by asking about the host.
    const QString text = certificateQuestionText(
        {QUrl(QStringLiteral("https://articles.example/login")), QStringLiteral("articles.example"),
         QStringLiteral("its certificate has expired or is not valid yet.")});
    EXPECT_TRUE(text.contains(QStringLiteral("articles.example")));
    EXPECT_TRUE(text.contains(QStringLiteral("its certificate has expired or is not valid yet.")));
    EXPECT_TRUE(text.contains(QStringLiteral("unsafe")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Continue to articles.example anyway?")));
}

TEST(CertificateProblemText, PlainWordsForTheCommonProblemsAndTheEngineTextForTheRest)
{
    using Error = QWebEngineCertificateError;
    // Known error types map to fixed sentences. A type without one, here
    // CertificateTransparencyRequired, returns the engine's description unchanged.
    const struct {
        Error::Type type;
        const char *expected;
    } cases[] = {
        {Error::CertificateCommonNameInvalid, "its certificate was issued for a different site."},
        {Error::CertificateDateInvalid, "its certificate has expired or is not valid yet."},
        {Error::CertificateAuthorityInvalid,
         "its certificate was not issued by a trusted authority (it may be self-signed)."},
        {Error::CertificateRevoked,
         "its certificate has been revoked by the authority that issued it."},
        {Error::CertificateWeakKey, "its certificate uses weak encryption."},
        {Error::CertificateTransparencyRequired, "engine words"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(certificateProblemText(c.type, QStringLiteral("engine words")).toStdString(),
                  c.expected);
    // With an empty engine description, CertificateInvalid still gets the generic sentence.
    EXPECT_EQ(certificateProblemText(Error::CertificateInvalid, QString()).toStdString(),
              "its certificate cannot be trusted.");
}

TEST(BrowserProfilePaths, FollowTheUsersDataAndCacheFolders)
{
    // The paths are built under a temporary folder, so the expected values are known and the
    // user's real folders are not used.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray data = dir.filePath(QStringLiteral("data")).toUtf8();
    const QByteArray cache = dir.filePath(QStringLiteral("cache")).toUtf8();
    // qgetenv gives a null array for an unset variable, which the restore loop tells apart from a
    // variable set to an empty value.
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_DATA_HOME", data);
    qputenv("XDG_CACHE_HOME", cache);
    // Each default path is the XDG folder followed by quorvel/browser.
    EXPECT_EQ(BrowserProfile::defaultDataPath(),
              QString::fromUtf8(data) + QStringLiteral("/quorvel/browser"));
    EXPECT_EQ(BrowserProfile::defaultCachePath(),
              QString::fromUtf8(cache) + QStringLiteral("/quorvel/browser"));
    // EXPECT failures do not return early, so this restore always runs once the variables have
    // been changed. The ASSERT above returns before anything is changed.
    for (const auto &[name, old] :
         {std::pair{"XDG_DATA_HOME", oldData}, {"XDG_CACHE_HOME", oldCache}}) {
        // A variable that was unset before is removed again rather than left set to an empty
        // value.
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
}

} // namespace
