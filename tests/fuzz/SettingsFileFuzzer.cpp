// Feeds arbitrary bytes to the settings file reader as the content of the file, reads every
// section and key found in it, and checks that a written value comes back from the disk
// exactly while the other keys stay as they were.

#include "FuzzFolder.h"
#include "SettingsFile.h"
#include "StoreError.h"
#include "TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvel;
using namespace quorvel::fuzz;

namespace {

struct Name {
    std::string section;
    std::string key;
};

// Strips only spaces and tabs from both ends, so a carriage return or other blank stays part of
// the name; for example "\t ab " becomes "ab".
std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Trims, then lowercases ASCII letters only, so the test treats two names as one entry when they
// differ just in ASCII case or in surrounding spaces and tabs.
std::string normalised(std::string_view text)
{
    std::string out(trimmed(text));
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Uppercases ASCII letters only; it is used to check that a lookup in another case reaches the
// same stored line.
std::string upperCase(std::string text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool sameName(const Name &a, const Name &b)
{
    return normalised(a.section) == normalised(b.section) && normalised(a.key) == normalised(b.key);
}

// The section and key names a reader of the file would look up: roughly what it holds, so
// that the lookups reach the stored lines rather than only missing names.
std::vector<Name> namesIn(std::string_view content)
{
    std::vector<Name> names;
    std::string section;
    bool inSection = false;
    for (const std::string &line : splitLines(content)) {
        std::string_view text = trimmed(line);
        // A section header takes the text after '[' up to the last ']', or to the end of the line
        // when there is no ']'; "[ab]c" gives "ab", and "[ab" gives "ab" too.
        if (!text.empty() && text.front() == '[') {
            auto close = text.rfind(']');
            section = std::string(close == std::string_view::npos || close == 0
                                      ? text.substr(1)
                                      : text.substr(1, close - 1));
            inSection = true;
            continue;
        }
        // The '=' is looked for in the untrimmed line, so a key keeps any leading blanks, and the
        // lookups test the reader's own trimming; lines before the first header and lines starting
        // with ';' give no name.
        auto equals = line.find('=');
        if (inSection && equals != std::string::npos && !text.starts_with(';'))
            names.push_back({section, line.substr(0, equals)});
        // Stops after 64 names so that one input bounds the number of lookups and writes.
        if (names.size() == 64)
            break;
    }
    return names;
}

// For each name, all read paths must agree: presence from hasKey matches storedValue, a missing
// key gives the caller's default, and an uppercase lookup gives the same string.
void readEverything(const SettingsFile &settings, const std::vector<Name> &names)
{
    for (const Name &name : names) {
        bool present = settings.hasKey(name.section, name.key);
        auto stored = settings.storedValue(name.section, name.key);
        check(present == stored.has_value(), "hasKey and storedValue disagree");
        std::string value = settings.readString(name.section, name.key, "(default)");
        check(value.size() <= SettingsFile::maxStringLength, "a read is longer than allowed");
        check(present || value == "(default)", "a missing key does not give its default");
        check(settings.readString(upperCase(name.section), upperCase(name.key), "(default)") ==
                  value,
              "names match differently in another case");
        int number = settings.readInteger(name.section, name.key, 12345);
        check(present || number == 12345, "a missing integer does not give its default");
        (void)settings.readBool(name.section, name.key, true);
    }
}

// The keys the round trip writes besides the value under test.
const Name numberName{"", "fuzz number"};
// The flag goes into a section the input is unlikely to have, while the integer is written into
// the target's own section; that is why isExtraKey matches the number by key alone.
const Name flagName{"fuzz new section", "flag"};

bool isExtraKey(const Name &name)
{
    return normalised(name.key) == numberName.key || sameName(name, flagName);
}

void writeAndReread(const std::string &path, const std::vector<Name> &names, std::string_view value,
                    int number)
{
    // Falls back to "Fuzz"/"Value" when no name from the input has a non-empty key apart from the
    // extra keys.
    Name target{"Fuzz", "Value"};
    for (const Name &name : names) {
        if (!normalised(name.key).empty() && !isExtraKey(name)) {
            target = name;
            break;
        }
    }

    SettingsFile settings(path);
    // Stored forms are taken before any write so that each untouched key can be compared with what
    // it was.
    std::vector<std::optional<std::string>> before;
    for (const Name &name : names)
        before.push_back(settings.storedValue(name.section, name.key));
    auto targetBefore = settings.storedValue(target.section, target.key);

    try {
        settings.writeString(target.section, target.key, value);
        settings.writeInteger(target.section, numberName.key, number);
        settings.writeBool(flagName.section, flagName.key, number % 2 != 0);
    } catch (const StoreError &error) {
        // A StoreError from a write counts as a failure of the run, not as an expected outcome.
        fail(error.what());
    }

    // A fresh SettingsFile reads from the disk, so the checks test what was saved rather than what
    // is held in memory.
    SettingsFile reread(path);
    // A value longer than SettingsFile::maxStringLength is expected back cut to its first
    // maxStringLength bytes.
    std::string expected(value.substr(0, SettingsFile::maxStringLength));
    check(reread.readString(target.section, target.key, {}) == expected,
          "a written value does not come back from the file");
    check(reread.readInteger(target.section, numberName.key, 0) == number,
          "a written integer does not come back from the file");
    // The default is the opposite of the written flag, so a flag that was never saved fails the
    // check.
    check(reread.readBool(flagName.section, flagName.key, number % 2 == 0) == (number % 2 != 0),
          "a written flag does not come back from the file");
    // Names that equal the target or an extra key are skipped, because the input may list them and
    // they have changed on purpose.
    for (size_t i = 0; i < names.size(); ++i) {
        if (sameName(names[i], target) || isExtraKey(names[i]))
            continue;
        check(reread.storedValue(names[i].section, names[i].key) == before[i],
              "writing one key changed another");
    }

    // Undo puts the stored form back byte for byte.
    try {
        // targetBefore may be empty when the key did not exist, and in that case the restore has
        // to remove the key again.
        reread.restoreStoredValue(target.section, target.key, targetBefore);
    } catch (const StoreError &error) {
        fail(error.what());
    }
    SettingsFile restored(path);
    check(restored.storedValue(target.section, target.key) == targetBefore,
          "a restored value differs from what was stored");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Static, so one folder serves every input the process runs; the single file is overwritten
    // for each input.
    static FuzzFolder folder;
    std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::string path = folder.file("Settings.ini");
    folder.put("Settings.ini", bytes);

    std::vector<Name> names = namesIn(bytes);
    SettingsFile settings(path);
    readEverything(settings, names);

    // The value written is the tail of the input, so it holds any bytes: line breaks, NUL,
    // quotes and blanks at either end.
    std::string_view value = bytes.substr(size - size / 3);
    // The number is built big-endian from up to the first four bytes: bytes 01 02 give 258.
    // Shifting as unsigned keeps the overflow defined.
    int number = 0;
    for (char c : bytes.substr(0, 4))
        number =
            static_cast<int>(static_cast<unsigned>(number) << 8 | static_cast<unsigned char>(c));
    writeAndReread(path, names, value, number);
    return 0;
}
