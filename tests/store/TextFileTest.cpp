/*
 * Tests the line helpers. splitLines breaks text at CR LF, lone LF and lone CR, and a final break
 * adds no empty line. SaveListToFile writes each line followed by CR LF, or deletes the file when
 * every line is blank. loadLines reads such a file back. saveTextToFile must leave the same file
 * as splitting the text and saving the list.
 */
#include "TextFile.h"
#include "StoreError.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace quorvel;

TEST(TextFile, SplitsAtEveryKindOfLineBreak)
{
    // Each case pairs input text with its expected lines. "a\n\rb" gives three lines because only
    // CR followed by LF counts as one break, and "\r\n" alone gives a single empty line.
    struct Case {
        std::string text;
        Lines expected;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.text), c.expected) << c.text;
}

TEST(TextFile, SaveListWritesLinesWithCrLfOrDeletesBlankText)
{
    TempFolder folder;
    std::string path = folder.file("list.txt");
    SaveListToFile({"one", "", "three"}, path);
    EXPECT_EQ(folder.read("list.txt"), "one\r\n\r\nthree\r\n");
    EXPECT_EQ(loadLines(path), (Lines{"one", "", "three"}));

    // Lines holding only spaces or tabs count as blank, so this list removes the file instead of
    // writing it.
    SaveListToFile({"", "  ", "\t"}, path);
    EXPECT_FALSE(folder.exists("list.txt"));
    EXPECT_NO_THROW(SaveListToFile({}, path)); // deleting what is gone is fine
    // A missing file loads as an empty list rather than failing.
    EXPECT_TRUE(loadLines(path).empty());
}

TEST(TextFile, HugeAndBinaryFilesLoad)
{
    TempFolder folder;
    std::string binary;
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    std::string longLine(3'000'000, 'L');
    folder.write("b.txt", binary + "\r\n" + longLine);
    // The 256 bytes hold LF at 10 and CR at 13, so the lines are bytes 0 to 9, bytes 11 to 12,
    // bytes 14 to 255, and then the three-million-byte line.
    Lines lines = loadLines(folder.file("b.txt"));
    ASSERT_EQ(lines.size(), 4u); // the LF and CR among the bytes break lines too
    EXPECT_EQ(lines.back(), longLine);
}

TEST(TextFile, WriteFailureReachesTheCaller)
{
    TempFolder folder;
    // The folder "missing" does not exist, so the write cannot succeed and must surface as a
    // StoreError.
    EXPECT_THROW(SaveListToFile({"x"}, folder.file("missing/list.txt")), StoreError);
}

TEST(TextFile, TextIsSavedAsItsLinesWouldBe)
{
    TempFolder folder;
    for (const std::string &text :
         std::vector<std::string>{"one", "one\n", "a\r\nb\rc\nd", "a\n\n", "\n\nx\r\r\n", "x\r",
                                  " \n\t", "", std::string("nul\0byte\n", 9)}) {
        SaveListToFile(splitLines(text), folder.file("lines.txt"));
        saveTextToFile(text, folder.file("text.txt"));
        // Blank text deletes both files, so existence is compared before contents.
        EXPECT_EQ(folder.exists("text.txt"), folder.exists("lines.txt")) << text;
        if (folder.exists("lines.txt"))
            EXPECT_EQ(folder.read("text.txt"), folder.read("lines.txt")) << text;
        // Both files are removed so that the next case's existence checks see only its own writes.
        removeFile(folder.file("lines.txt"));
        removeFile(folder.file("text.txt"));
    }
}
