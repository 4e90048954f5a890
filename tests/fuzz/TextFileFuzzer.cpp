// Feeds arbitrary bytes to the text file readers (names files, article content and clause
// files) and checks that the lines they give survive a save and a reload unchanged.

#include "FuzzFolder.h"
#include "NameListModel.h"
#include "StoreError.h"
#include "TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace quorvel;
using namespace quorvel::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static FuzzFolder folder;
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    folder.put("SDUrl.txt", bytes);

    Lines lines;
    try {
        lines = loadLines(folder.file("SDUrl.txt"));
    } catch (const StoreError &error) {
        fail(error.what());
    }
    check(lines == splitLines(bytes), "the file reads differently from its bytes");
    for (const std::string &line : lines)
        check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");

    // The list views show each name in the user's encoding.
    NameListModel model;
    model.setNames(lines);
    check(model.rowCount() == static_cast<int>(lines.size()), "the list lost names");
    for (int row = 0; row < model.rowCount(); ++row)
        (void)model.data(model.index(row));

    std::string saved = folder.file("saved.txt");
    try {
        SaveListToFile(lines, saved);
        bool blank = std::all_of(lines.begin(), lines.end(),
                                 [](const std::string &line) { return isBlankText(line); });
        Lines reloaded = loadLines(saved);
        check(blank ? reloaded.empty() : reloaded == lines,
              "saved lines do not come back from the file");
    } catch (const StoreError &error) {
        fail(error.what());
    }

    // A multi-line field keeps its lines when it is joined and split again, except that the
    // last line break ends the text, so one empty line at the end is not a line of its own.
    Lines expected = lines;
    if (!expected.empty() && expected.back().empty())
        expected.pop_back();
    check(splitLines(joinLines(lines)) == expected, "joining and splitting changed the lines");
    return 0;
}
