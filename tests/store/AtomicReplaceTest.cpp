#include "AtomicFile.h"
#include "SettingsFile.h"
#include "TempFolder.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace quorvel;

namespace {

constexpr size_t valueLength = 200'000;

std::string settingsContent(char fill)
{
    return "[big]\r\nvalue=" + std::string(valueLength, fill) + "\r\nfill=" + fill + "\r\n";
}

Lines namesContent(char fill)
{
    return Lines(500, std::string(200, fill));
}

// Rewrites both files over and over with a new fill character, until killed.
[[noreturn]] void writeForever(const std::string &folder)
{
    SettingsFile settings(folder + "defualt.ini");
    for (int generation = 0;; ++generation) {
        char fill = static_cast<char>('a' + generation % 26);
        SettingsFile::Batch batch(settings);
        settings.writeString("big", "value", std::string(valueLength, fill));
        settings.writeString("big", "fill", std::string(1, fill));
        batch.commit();
        SaveListToFile(namesContent(fill), folder + "SDUrl.txt");
    }
}

bool isSomeGeneration(const std::string &content, const std::function<std::string(char)> &make)
{
    for (char fill = 'a'; fill <= 'z'; ++fill) {
        if (content == make(fill))
            return true;
    }
    return false;
}

} // namespace

TEST(AtomicReplace, KilledWritersLeaveOldOrNewFilesNeverTorn)
{
    TempFolder folder;
    std::mt19937 random(42);
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            writeForever(folder.path());
        ::usleep(2000 + random() % 25000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        auto settings = readWholeFile(folder.file("defualt.ini"));
        if (settings) {
            EXPECT_TRUE(isSomeGeneration(*settings, settingsContent)) << "round " << round;
        }
        auto names = readWholeFile(folder.file("SDUrl.txt"));
        if (names) {
            EXPECT_TRUE(isSomeGeneration(*names,
                                         [](char fill) {
                                             std::string text;
                                             for (const auto &line : namesContent(fill))
                                                 text += line + "\r\n";
                                             return text;
                                         }))
                << "round " << round;
        }
    }

    removeStaleTemporaryFiles(folder.path());
    QStringList left = QDir(QString::fromStdString(folder.path()))
                           .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{"SDUrl.txt", "defualt.ini"}));
}
