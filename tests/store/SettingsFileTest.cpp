/*
 * Tests SettingsFile reading and writing a profile-style settings file in a TempFolder. Reads are
 * checked against a hand-written file full of odd lines. Writes are checked by the exact bytes on
 * disk, by round trips through a second SettingsFile, and by the file's inode to see whether it
 * was replaced. The batch tests show that writes inside a Batch stay in memory until commit, or
 * until the batch is left by an exception.
 */
#include "SettingsFile.h"
#include "StoreError.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/stat.h>

using quorvel::SettingsFile;
using quorvel::StoreError;

namespace {

// A file written by hand and by other programs, with everything a reader has to cope with.
const std::string handWritten = "\xEF\xBB\xBF"
                                "top=ignored\r\n"
                                "[Alpha]\r\n"
                                "  Name  =  padded value  \r\n"
                                "quoted=\"  kept blanks \"\n"
                                "single='x'\r"
                                "mismatched=\"x'\r\n"
                                "hash=#not a comment ; nor this\r\n"
                                "; comment=line\r\n"
                                "garbage line \x01\x02 without equals\r\n"
                                "dup=first\r\n"
                                "DUP=second\r\n"
                                "[ [inner] ] trailing\r\n"
                                "k=inner\r\n"
                                "[alpha]\r\n"
                                "second=hidden\r\n"
                                "[Numbers]\r\n"
                                "hex=0x10\r\n"
                                "HEXUPPER=0XfF\r\n"
                                "neg=-7\r\n"
                                "spaced=  42  \r\n"
                                "word=abc\r\n"
                                "partial=12abc\r\n"
                                "empty=\r\n"
                                "allbits=0xFFFFFFFF\r\n"
                                "huge=99999999999\r\n"
                                "two=2\r\n";

} // namespace

// Names match without regard to case and values lose surrounding blanks. One matching pair of
// quotes is stripped, mismatched quotes stay, and '#' or ';' inside a value stay. A line starting
// with ';' is no key, keys above any section are not seen, and a duplicate key gives its first
// value.
TEST(SettingsFile, ReadsWithProfileRules)
{
    TempFolder folder;
    folder.write("s.ini", handWritten);
    SettingsFile file(folder.file("s.ini"));

    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"alpha", "NAME", "padded value"},
        {"ALPHA", "quoted", "  kept blanks "},
        {"Alpha", "single", "x"},
        {"Alpha", "mismatched", "\"x'"},
        {"Alpha", "hash", "#not a comment ; nor this"},
        {"Alpha", "; comment", "<default>"},
        {"Alpha", "dup", "first"},
        {"Alpha", "second", "<default>"}, // only the first of duplicate sections is read
        {" [inner] ", "k", "inner"},      // the header runs to the last "]"
        {"", "top", "<default>"},
        {"Missing", "key", "<default>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(file.readString(c.section, c.key, "<default>"), c.expected)
            << c.section << "/" << c.key;
}

TEST(SettingsFile, ReadsIntegersAndBooleans)
{
    TempFolder folder;
    folder.write("s.ini", handWritten);
    SettingsFile file(folder.file("s.ini"));

    struct Case {
        const char *key;
        int expected;
    } cases[] = {{"hex", 16},   {"hexupper", 255}, {"neg", -7},    {"spaced", 42},
                 {"word", 350}, {"partial", 350},  {"empty", 350}, {"allbits", -1},
                 {"huge", 350}, {"missing", 350}};
    for (const auto &c : cases)
        EXPECT_EQ(file.readInteger("Numbers", c.key, 350), c.expected) << c.key;

    // readBool takes 2 as true, and a missing key gives the default passed in.
    EXPECT_TRUE(file.readBool("Numbers", "two", false));
    EXPECT_FALSE(file.readBool("Numbers", "word", false));
    EXPECT_TRUE(file.readBool("Numbers", "missing", true));
}

TEST(SettingsFile, CutsLongStringsTo2047Characters)
{
    TempFolder folder;
    SettingsFile file(folder.file("s.ini"));
    file.writeString("s", "long", std::string(5000, 'z'));
    // The cut holds both for the same object and for a new one reading the file, so the cut value
    // is what reaches the disk.
    EXPECT_EQ(file.readString("s", "long", ""), std::string(2047, 'z'));
    EXPECT_EQ(SettingsFile(folder.file("s.ini")).readString("s", "long", ""),
              std::string(2047, 'z'));
}

TEST(SettingsFile, WritesKeepTheFileLayout)
{
    TempFolder folder;
    EXPECT_FALSE(folder.exists("s.ini"));
    {
        SettingsFile file(folder.file("s.ini"));
        EXPECT_FALSE(folder.exists("s.ini")); // created by the first write only
        file.writeString("First", "a", "1");
    }
    folder.write("s.ini",
                 folder.read("s.ini") + "; note\r\nunknown=kept\r\n\r\n[Second]\r\nb=2\r\n");

    SettingsFile file(folder.file("s.ini"));
    file.writeString("first", "new", "x"); // at the end of its section, before the blank
    file.writeInteger("FIRST", "A", 5);    // replaced in place
    file.writeBool("Third", "flag", true); // a new section at the end
    file.deleteKey("Second", "b");
    // The replaced line takes the spelling A while the header keeps First, the comment and the
    // unknown key stay, a deleted key leaves its header behind, and every line ends in CR LF.
    EXPECT_EQ(folder.read("s.ini"), "[First]\r\nA=5\r\n; note\r\nunknown=kept\r\nnew=x\r\n\r\n"
                                    "[Second]\r\n[Third]\r\nflag=1\r\n");
}

TEST(SettingsFile, EveryByteStringComesBackUnchanged)
{
    TempFolder folder;
    std::vector<std::string> values = {"",         " ",  "  lead", "trail\t",   "\"quoted\"",
                                       "'single'", "\"", "\"\"",   "\\!marker", "\\",
                                       "a\\nb",    "=",  "[x]"};
    // Every byte value goes in alone, in the middle and at the end, plus 200 random strings of up
    // to 39 bytes from a fixed seed, so any byte, line breaks and quotes included, must survive a
    // write and a fresh read.
    for (int byte = 0; byte < 256; ++byte) {
        char c = static_cast<char>(byte);
        values.push_back(std::string(1, c));
        values.push_back(std::string("ab") + c + "cd");
        values.push_back(std::string("ab") + c);
    }
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) {
        std::string value(random() % 40, '\0');
        for (char &c : value)
            c = static_cast<char>(random() % 256);
        values.push_back(value);
    }
    {
        SettingsFile file(folder.file("s.ini"));
        SettingsFile::Batch batch(file);
        for (size_t i = 0; i < values.size(); ++i)
            file.writeString("values", "v" + std::to_string(i), values[i]);
        // Written last, after all the awkward values; reading it back intact shows none of them
        // spilled into the next line.
        file.writeString("values", "after", "still here");
        batch.commit();
    }
    SettingsFile reread(folder.file("s.ini"));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(reread.readString("values", "v" + std::to_string(i), "<missing>"), values[i])
            << "value " << i;
    EXPECT_EQ(reread.readString("values", "after", ""), "still here");
}

TEST(SettingsFile, PlainValuesAreStoredByteForByte)
{
    TempFolder folder;
    SettingsFile file(folder.file("s.ini"));
    // These quotes, '#', ';', backslash and the high byte are written unchanged, with CR LF ending
    // the line.
    file.writeString("s", "k", "a b \"c\" 'd' #e ;f \\x \xE9");
    EXPECT_EQ(folder.read("s.ini"), "[s]\r\nk=a b \"c\" 'd' #e ;f \\x \xE9\r\n");
}

TEST(SettingsFile, BatchWritesTheFileOnceAtTheEnd)
{
    TempFolder folder;
    SettingsFile file(folder.file("s.ini"));
    file.writeString("s", "before", "1");
    std::string before = folder.read("s.ini");
    {
        SettingsFile::Batch batch(file);
        file.writeString("s", "a", "2");
        file.writeString("s", "b", "3");
        // Inside the batch the file is untouched, yet reads through the same object already see
        // the new value.
        EXPECT_EQ(folder.read("s.ini"), before);
        EXPECT_EQ(file.readString("s", "a", ""), "2");
        batch.commit();
    }
    EXPECT_EQ(SettingsFile(folder.file("s.ini")).readString("s", "b", ""), "3");

    // A batch left by an exception still stores what was written before it.
    try {
        SettingsFile::Batch batch(file);
        file.writeString("s", "c", "4");
        throw std::runtime_error("stop");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(SettingsFile(folder.file("s.ini")).readString("s", "c", ""), "4");
}

TEST(SettingsFile, FailedWriteThrowsAndKeepsTheOldValues)
{
    TempFolder folder;
    // The folder gone does not exist, so the write and the commit both throw StoreError, and
    // afterwards the value in memory is still the default, so a failed write is not left half
    // applied.
    std::string path = folder.file("gone/s.ini");
    SettingsFile file(path);
    EXPECT_THROW(file.writeString("s", "k", "v"), StoreError);
    EXPECT_EQ(file.readString("s", "k", "<default>"), "<default>");

    SettingsFile::Batch batch(file);
    file.writeString("s", "k", "v");
    EXPECT_THROW(batch.commit(), StoreError);
    EXPECT_EQ(file.readString("s", "k", "<default>"), "<default>");
}

TEST(SettingsFile, UnreadableFileIsNeverOverwritten)
{
    TempFolder folder;
    folder.write("s.ini", "x");
    std::string path = folder.file("s.ini");
    // A folder where the file should be cannot be read as one.
    quorvel::removeFile(path);
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
    SettingsFile file(path);
    // Reading a folder gives the default, and writing throws rather than replacing the folder with
    // a file.
    EXPECT_EQ(file.readInteger("s", "k", 3), 3);
    EXPECT_THROW(file.writeInteger("s", "k", 4), StoreError);
}

TEST(SettingsFile, CopyKeyMovesExactValuesAndMissingKeys)
{
    TempFolder folder;
    SettingsFile file(folder.file("s.ini"));
    std::string longValue(3000, 'q');
    file.writeString("a", "long", longValue);
    file.writeString("b", "long", "old");
    file.writeString("b", "missing", "stale");
    // The full 3000 characters are copied, past the 2047 a read returns, and copying a missing key
    // removes the stale key at the target.
    file.copyKey("a", "long", "b", "long");
    file.copyKey("a", "missing", "b", "missing");
    EXPECT_FALSE(file.hasKey("b", "missing"));
    EXPECT_NE(folder.read("s.ini").find("[b]\r\nlong=" + longValue + "\r\n"), std::string::npos);
}

TEST(SettingsFile, AValueWrittenAsStoredLeavesTheFileAlone)
{
    TempFolder folder;
    const std::string path = folder.file("s.ini");
    // The inode number changes when the file is replaced, so an equal inode after writing the
    // stored value shows nothing was written; 0 stands for a failed stat and is ruled out first.
    auto inode = [&path] {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    SettingsFile file(path);
    file.writeString("s", "k", "v");
    const auto written = inode();
    ASSERT_NE(written, 0u);
    file.writeString("s", "k", "v");
    EXPECT_EQ(inode(), written);
    file.writeBool("s", "k", false);
    EXPECT_NE(inode(), written) << "a changed value is written";
    const auto rewritten = inode();
    file.writeBool("s", "k", false);
    EXPECT_EQ(inode(), rewritten);
}
