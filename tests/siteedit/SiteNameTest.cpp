#include "SiteName.h"

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

struct Derivation {
    const char *url;
    const char *typedName;
    const char *expected;
};

class SiteNameTest : public ::testing::TestWithParam<Derivation> {};

} // namespace

TEST_P(SiteNameTest, LeavingTheUrlFieldFillsABlankSiteName)
{
    const Derivation &d = GetParam();
    EXPECT_EQ(siteNameAfterUrlEdit(QString::fromUtf8(d.url), QString::fromUtf8(d.typedName)),
              QString::fromUtf8(d.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SiteNameTest,
    ::testing::Values(
        // The prefix is found whatever its case; the rest keeps the user's case.
        Derivation{"HTTPS://WWW.MyArticles.Example/", "", "MyArticles.Example"},
        Derivation{"Http://Www.Mixed.Example", "", "Mixed.Example"},
        Derivation{"https://secure.example", "", "secure.example"},
        Derivation{"http://host.example/submit/", "", "host.example/submit"},
        Derivation{"https://www.", "", ""}, Derivation{"https://", "", ""},
        Derivation{"http://www", "", "www"},
        // Another scheme stays; only one trailing slash goes.
        Derivation{"ftp://files.example/", "", "ftp://files.example"},
        Derivation{"http://a.example//", "", "a.example/"},
        Derivation{" \thttp://spaced.example/ \r\n", "", "spaced.example"}, Derivation{"", "", ""},
        // A typed name is never overwritten; blanks do not count as one.
        Derivation{"http://www.other.example/", "   ", "other.example"},
        Derivation{"http://www.other.example/", " Mine ", " Mine "},
        Derivation{"http://www.中文.example/", "", "中文.example"}));
