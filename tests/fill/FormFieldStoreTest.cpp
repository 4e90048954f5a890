// Remembered form fields in the websites' settings sections: what a record keeps, and that
// records stay with their website through removals, undo and the adding of a new website.
#include "FormFieldStore.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TextFile.h"
#include "Workspace.h"

#include <QUrl>

#include <gtest/gtest.h>

using namespace quorvel;
using Kind = FillValue::Kind;

namespace {

// Builds a record on one fixed submit page, so each test varies only the field, the value and the
// label. The label defaults to "Label". The page is the address that recordsForPage is later asked
// for.
FieldRecord record(const std::string &field, FillValue value, const std::string &label = "Label")
{
    return {"https://site.example/submit", field, label, value};
}

// Keeps only the field names, in the order the records came in, so a check of the order compares
// plain strings.
std::vector<std::string> fieldsOf(const std::vector<FieldRecord> &records)
{
    std::vector<std::string> fields;
    for (const FieldRecord &r : records)
        fields.push_back(r.field);
    return fields;
}

} // namespace

TEST(FillValueTest, StoredNamesReadBackAndOddOnesAreRefused)
{
    // Every kind must come back equal after storedName and then fromStoredName. The streamed name
    // shows which kind failed.
    for (FillValue value :
         {FillValue{Kind::LoginName}, FillValue{Kind::Password}, FillValue{Kind::Title},
          FillValue{Kind::Body}, FillValue{Kind::ShortClause, 15}, FillValue{Kind::DetailClause, 3},
          FillValue{Kind::SiteArticleId}})
        EXPECT_EQ(FillValue::fromStoredName(value.storedName()), value) << value.storedName();
    // fromStoredName must refuse each of these names. Short clause 15 round-trips above, but 0 and
    // 16 do not. Detail clause 3 round-trips, but 4 does not. A clause name with no number, one
    // with trailing characters, and a capitalised kind name are all refused too.
    for (const char *odd : {"", "short", "short0", "short16", "detail4", "short1x", "Title"})
        EXPECT_FALSE(FillValue::fromStoredName(odd)) << odd;
    // A clause's caption carries its number and its shortcut, and the shortcut is not always that
    // number: short clause 5 shows Ctrl+E, and detail clause 3 shows Ctrl+0.
    EXPECT_EQ((FillValue{Kind::ShortClause, 5}).caption(), QString("Short clause 5 (Ctrl+E)"));
    EXPECT_EQ((FillValue{Kind::DetailClause, 3}).caption(), QString("Detail clause 3 (Ctrl+0)"));
}

TEST(FillValueTest, PageAddressLeavesOutQueryFragmentAndUser)
{
    // The host is lower-cased and the port kept. The user and password, the query and the fragment
    // are all dropped, leaving scheme, host, port and path.
    EXPECT_EQ(pageAddressOf(QUrl("https://me:pw@Site.example:8080/a/b.php?id=7&s=x#top")),
              "https://site.example:8080/a/b.php");
    EXPECT_EQ(pageAddressOf(QUrl("file:///tmp/form.html")), "file:///tmp/form.html");
}

TEST(FormFieldStoreTest, RecordsAreKeptReplacedAndForgotten)
{
    TempFolder folder;
    // Records go into the numbered sections of this file: website 2 is section "2".
    SettingsFile settings(folder.file("defualt.ini"));
    FormFieldStore store(settings);
    ASSERT_TRUE(store.remember(2, record("#title", {Kind::Title}, "Title")));
    // The label holds a tab and a CRLF. It is read back as "Tab here,  line": each of the three
    // control characters becomes one space.
    ASSERT_TRUE(store.remember(2, record("editor>body", {Kind::Body}, "Tab\there,\r\nline")));
    ASSERT_TRUE(
        store.remember(2, {"https://site.example/login", "@user", "User", {Kind::LoginName}}));
    // The same field again: the record is replaced where it stands.
    ASSERT_TRUE(store.remember(2, record("#title", {Kind::ShortClause, 3}, "Title")));

    // A second SettingsFile over the same file reads back what the first one wrote there.
    SettingsFile reread(folder.file("defualt.ini"));
    std::vector<FieldRecord> records = FormFieldStore(reread).records(2);
    // Three records, not four: remembering #title again replaced the record in the first place
    // rather than adding one.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0], record("#title", {Kind::ShortClause, 3}, "Title"));
    EXPECT_EQ(records[1].label, "Tab here,  line");
    // Only records whose page equals the given address come back. The login page's record is left
    // out, and the order is kept.
    EXPECT_EQ(fieldsOf(store.recordsForPage(2, "https://site.example/submit")),
              (std::vector<std::string>{"#title", "editor>body"}));
    EXPECT_TRUE(store.records(1).empty());

    // forget takes a list and removes just those records. The other two keep their order.
    store.forget(2, {records[0]});
    EXPECT_EQ(fieldsOf(store.records(2)), (std::vector<std::string>{"editor>body", "@user"}));
    // The website's own keys are left alone.
    settings.writeString("2", "url", "https://site.example/");
    // Forgetting every record of the section leaves the url key written just above. keyNames shows
    // it as the only key left.
    store.forget(2, store.records(2));
    EXPECT_TRUE(store.records(2).empty());
    EXPECT_EQ(settings.keyNames("2"), (std::vector<std::string>{"url"}));
}

TEST(FormFieldStoreTest, OverlongOrDamagedRecordsAreNotTaken)
{
    TempFolder folder;
    SettingsFile settings(folder.file("defualt.ini"));
    FormFieldStore store(settings);
    // A 3000-character field name is refused, and so is a negative website index. Both return
    // false, so nothing is written.
    EXPECT_FALSE(store.remember(0, record(std::string(3000, 'x'), {Kind::Title})));
    EXPECT_FALSE(store.remember(-1, record("#title", {Kind::Title})));
    // The value is tab-separated: kind, page, field and label. An unknown kind name, and a value
    // of only two parts, are both skipped by records.
    settings.writeString("0", FormFieldStore::keyFor("p", "f"), "nonsense\tp\tf\tl");
    settings.writeString("0", FormFieldStore::keyFor("p", "g"), "title\tp");
    // A key that keyFor did not build is not read as a record, even when its value is well formed.
    settings.writeString("0", "FillFieldShort", "title\tp\tf\tl");
    EXPECT_TRUE(store.records(0).empty());
}

TEST(FormFieldStoreTest, ChoicesAreKeptWithTheirTextAndValue)
{
    TempFolder folder;
    SettingsFile settings(folder.file("defualt.ini"));
    FormFieldStore store(settings);
    using Choice = FieldChoice::Kind;
    // Each of these has an empty FillValue and a FieldChoice. The choice holds its kind, its text
    // and its value, and the radio also holds a clause to follow.
    const FieldRecord choices[] = {
        {"https://site.example/submit",
         "#category",
         "Category",
         {},
         FieldChoice{Choice::Option, "Home & Garden", "31"}},
        {"https://site.example/submit",
         "@type",
         "Author type",
         {},
         FieldChoice{Choice::Radio, "Guest author", "guest", FillValue{Kind::ShortClause, 4}}},
        {"https://site.example/submit",
         "#terms",
         "Terms",
         {},
         FieldChoice{Choice::Checkbox, "", "off"}},
        {"https://site.example/submit",
         "#photo",
         "Photo",
         {},
         FieldChoice{Choice::File, "me.jpg", "/home/ann/Pictures/me.jpg"}},
    };
    for (const FieldRecord &choice : choices)
        ASSERT_TRUE(store.remember(1, choice));
    ASSERT_TRUE(store.remember(1, record("#title", {Kind::Title})));
    // An option's text with a tab in it is kept readable; a path with one is not kept at all.
    ASSERT_TRUE(
        store.remember(1, {"p", "#list", "List", {}, FieldChoice{Choice::Option, "a\tb", "1"}}));
    EXPECT_FALSE(
        store.remember(1, {"p", "#file", "File", {}, FieldChoice{Choice::File, "x", "/tmp/a\tb"}}));

    // A fresh store over the same settings returns the records in the order they were remembered.
    std::vector<FieldRecord> records = FormFieldStore(settings).records(1);
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(records[i], choices[i]);
    EXPECT_EQ(records[4], record("#title", {Kind::Title}));
    // The option's tab comes back as one space.
    EXPECT_EQ(records[5].choice->text, "a b");
    // How each caption is built. A list shows its option text. A radio that follows a clause shows
    // that clause's caption instead of its own text. A check box valued "off" shows "Unchecked". A
    // file shows only its file name.
    EXPECT_EQ(records[0].caption(), QString("List: Home & Garden"));
    EXPECT_EQ(records[1].caption(), QString("Radio: Short clause 4 (Ctrl+4)"));
    EXPECT_EQ(records[2].caption(), QString("Unchecked"));
    EXPECT_EQ(records[3].caption(), QString("File: me.jpg"));

    // A choice of an unknown kind, or with a part missing, is passed over.
    settings.writeString("1", FormFieldStore::keyFor("p", "x"), "colour\tp\tx\tl\tred\tred");
    // A choice with its value part missing is skipped too.
    settings.writeString("1", FormFieldStore::keyFor("p", "y"), "option\tp\ty\tl\tred");
    // So is one that follows a clause the program does not know.
    settings.writeString("1", FormFieldStore::keyFor("p", "z"),
                         "option\tp\tz\tl\tred\tred\tshort99");
    // Still six records: the three hand-written entries, and the refused file with a tab in its
    // path, added nothing.
    EXPECT_EQ(store.records(1).size(), 6u);
}

// Websites "a" to "d", each with its own remembered field and its own website keys.
class FieldsFollowWebsitesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The inner scope ends this SettingsFile and store before the Workspace is made over
            // the same folder.
            SettingsFile settings(folder.file("defualt.ini"));
            FormFieldStore store(settings);
            for (int i = 0; i < 4; ++i) {
                std::string n = std::to_string(i);
                settings.writeString(n, "url", "https://" + n + ".example/");
                store.remember(i, record("#field" + n, {Kind::ShortClause, i + 1}));
            }
            // Website 1 alone gets a second record, so the tests can see two records move
            // together.
            store.remember(1, record("#second", {Kind::Body}));
        }
        // The list file names the four websites that sit at sections 0 to 3.
        SaveListToFile({"a", "b", "c", "d"}, folder.file("SDUrl.txt"));
        workspace = std::make_unique<Workspace>(folder.path());
        workspace->loadNames();
    }

    std::vector<std::string> fieldsAt(int website)
    {
        // Reads through the workspace's own settings, so it sees what the workspace has moved or
        // written.
        return fieldsOf(FormFieldStore(workspace->settings()).records(website));
    }

    TempFolder folder;
    std::unique_ptr<Workspace> workspace;
};

TEST_F(FieldsFollowWebsitesTest, RemovalMovesThemAndUndoBringsThemBack)
{
    WebsiteStore &websites = workspace->websites();
    // Website 0 is selected and website 2 added to the selection, so "a" and "c" are removed
    // together.
    websites.SelectWebsite(0);
    websites.selection()->select(websites.names()->index(2), QItemSelectionModel::Select);
    // The removed websites are captured before the removal, so restoreWebsites can put them back.
    std::vector<StoredWebsite> removed = websites.storedSelectedWebsites();
    websites.RemoveSelectedWebsites();

    // "b" and "d" shift down to sections 0 and 1. Their fields move with them, and so do their
    // website keys: section 1 now holds "d"'s url.
    ASSERT_EQ(websites.names()->names(), (Lines{"b", "d"}));
    EXPECT_EQ(fieldsAt(0), (std::vector<std::string>{"#field1", "#second"}));
    EXPECT_EQ(fieldsAt(1), (std::vector<std::string>{"#field3"}));
    EXPECT_EQ(workspace->settings().readString("1", "url", ""), "https://3.example/");

    // Restoring puts "a" and "c" back in their old places, and every section again holds its own
    // records.
    websites.restoreWebsites(removed);
    ASSERT_EQ(websites.names()->names(), (Lines{"a", "b", "c", "d"}));
    for (int i = 0; i < 4; ++i) {
        std::vector<std::string> expected{"#field" + std::to_string(i)};
        if (i == 1)
            expected.push_back("#second");
        EXPECT_EQ(fieldsAt(i), expected) << i;
    }
    // And so does a fresh reading of the file.
    Workspace reread(folder.path());
    EXPECT_EQ(fieldsOf(FormFieldStore(reread.settings()).records(1)),
              (std::vector<std::string>{"#field1", "#second"}));
}

TEST_F(FieldsFollowWebsitesTest, ANewWebsiteDoesNotInheritARemovedOnesFields)
{
    WebsiteStore &websites = workspace->websites();
    websites.SelectWebsite(3);
    websites.RemoveSelectedWebsites();
    // The removed website's section goes with it ...
    EXPECT_TRUE(fieldsAt(3).empty());
    // CommitWebsite(false) stores this as a new website. It lands at index 3, the section the
    // removed website used.
    websites.currentWebsite() = TMyURL{"e", "https://e.example/", "", "", {}, false};
    websites.CommitWebsite(false);
    // ... and a website stored there again starts with none.
    EXPECT_EQ(websites.currentIndex(), 3);
    EXPECT_TRUE(fieldsAt(3).empty());
    EXPECT_EQ(workspace->settings().readString("3", "url", ""), "https://e.example/");
    // Updating a website keeps its fields.
    websites.SelectWebsite(1);
    // CommitWebsite(true) updates the selected website in place, so its section and its records
    // stay.
    websites.CommitWebsite(true);
    EXPECT_EQ(fieldsAt(1), (std::vector<std::string>{"#field1", "#second"}));
}
