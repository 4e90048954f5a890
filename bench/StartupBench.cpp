#include "StartupBench.h"

#include "Scrambler.h"
#include "SettingsFile.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace quorvel;

namespace {

constexpr int entries = 1000;
constexpr int repetitions = 3;

struct Run {
    double milliseconds = -1;
    double peakMiB = -1;
};

void makeWorkspace(const std::string &folder, const std::string &page)
{
    SettingsFile settings(folder + "defualt.ini");
    SettingsFile::Batch batch(settings);
    Lines websites, articles;
    for (int i = 0; i < entries; ++i) {
        std::string n = std::to_string(i);
        websites.push_back("Website " + n);
        articles.push_back("Article " + n);
        settings.writeString(n, "url", page + "?site=" + n);
        settings.writeString(n, "User", "writer" + n);
        settings.writeString(n, "JMPassword", ScrambleText("password" + n));
        settings.writeString("defualt", "ArticleTitle" + n + ".txt", "Title " + n);
        settings.writeString("software" + n, "ShowClause1", "clause");
        SaveListToFile({"<p>Body of article " + n + "</p>"}, folder + "html" + n + ".txt");
    }
    settings.writeString("defualt", "EditCurURL", page);
    batch.commit();
    SaveListToFile(websites, folder + "SDUrl.txt");
    SaveListToFile(articles, folder + "articles.txt");
}

Run runProbe(const QString &program, const QStringList &arguments)
{
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    probe.start(program, arguments);
    Run run;
    while (probe.waitForReadyRead(60000)) {
        QByteArray line = probe.readLine().trimmed();
        if (line.startsWith("loaded ")) {
            run.milliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
            run.peakMiB = line.mid(7).toDouble() / 1024.0;
            break;
        }
    }
    probe.waitForFinished(30000);
    return run;
}

Run median(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const Run &a, const Run &b) { return a.milliseconds < b.milliseconds; });
    return runs[runs.size() / 2];
}

} // namespace

void runStartupBenchmarks()
{
    QString dir = QCoreApplication::applicationDirPath();
    QString quorvelProbe = dir + "/quorvel-startup-probe";
    QString bareProbe = dir + "/quorvel-bare-probe";
    QTemporaryDir workspace;
    std::string folder = workspace.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    QString page = QUrl::fromLocalFile(workspace.path() + "/page.html").toString();
    {
        QFile file(workspace.path() + "/page.html");
        file.open(QIODevice::WriteOnly);
        file.write("<html><head><title>Start</title></head><body><p>Start page</p></body></html>");
    }
    makeWorkspace(folder, page.toStdString());

    std::vector<Run> quorvelRuns, bareRuns;
    for (int i = 0; i < repetitions; ++i) {
        bareRuns.push_back(runProbe(bareProbe, {page}));
        quorvelRuns.push_back(runProbe(quorvelProbe, {QString::fromStdString(folder)}));
    }
    Run quorvel = median(quorvelRuns);
    Run bare = median(bareRuns);
    std::printf("startup-1000 %.1f ms\n", quorvel.milliseconds);
    std::printf("startup-bare %.1f ms\n", bare.milliseconds);
    std::printf("startup-ratio %.2f x\n", quorvel.milliseconds / bare.milliseconds);
    std::printf("rss-1000 %.1f MiB\n", quorvel.peakMiB);
    std::printf("rss-bare %.1f MiB\n", bare.peakMiB);
    std::fflush(stdout);
}

void runSavePointBenchmark()
{
    QTemporaryDir workspace;
    std::string folder = workspace.path().toStdString() + "/Config/";
    QDir().mkpath(QString::fromStdString(folder));
    Lines body;
    size_t size = 0;
    for (int i = 0; size < 1024 * 1024; ++i) {
        body.push_back("<p>Paragraph " + std::to_string(i) +
                       " of a long article body, with <b>some</b> markup in it.</p>");
        size += body.back().size() + 2;
    }
    SaveListToFile(body, folder + "html0.txt");
    SaveListToFile({"Long article"}, folder + "articles.txt");
    {
        SettingsFile settings(folder + "defualt.ini");
        settings.writeString("defualt", "ArticleTitle0.txt", "A long article");
        settings.writeString("defualt", "EditCurURL", "about:blank");
    }
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationDirPath() + "/quorvel-save-point-probe",
                {QString::fromStdString(folder)});
    probe.waitForFinished(300000);
    std::fputs(probe.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
}
