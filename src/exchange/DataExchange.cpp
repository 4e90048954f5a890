#include "DataExchange.h"

#include "FlatFolderCopy.h"
#include "InterfaceTexts.h"
#include "PathNormaliser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>

#include <algorithm>
#include <exception>

namespace quorvel {

namespace {

constexpr int progressStep = 10;

QString filled(const char *format, const QString &value)
{
    return QString::fromUtf8(format).replace(QLatin1String("%s"), value);
}

// Keeps a command from starting while another one is processing events mid-copy.
class BusyFlag {
public:
    explicit BusyFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~BusyFlag() { m_flag = false; }
    BusyFlag(const BusyFlag &) = delete;
    BusyFlag &operator=(const BusyFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

DataExchange::DataExchange(QString dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder)), m_startFolder(QDir::homePath()),
      m_openFolder(
          [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); })
{
}

void DataExchange::setProgress(std::function<void()> step, std::function<void()> reset)
{
    m_stepProgress = std::move(step);
    m_resetProgress = std::move(reset);
}

DataExchange::FolderPicker DataExchange::dialogFolderPicker(QWidget *parent)
{
    QPointer<QWidget> owner(parent);
    return [owner](const QString &prompt, const QString &startFolder) {
        return QFileDialog::getExistingDirectory(owner, prompt, startFolder,
                                                 QFileDialog::ShowDirsOnly);
    };
}

void DataExchange::exportData()
{
    if (m_busy)
        return;
    BusyFlag busy(m_busy);
    setHint(QString());
    const QString chosen = pickFolder(exportPrompt);
    if (chosen.isEmpty())
        return;
    const QString exportFolder =
        normalisePath(joinPath(chosen, QString::fromUtf8(texts::exportFolderName)));
    try {
        if (!QDir().mkpath(exportFolder))
            throw ExchangeError("Cannot create the folder \"" + exportFolder.toStdString() + "\"");
        setHint(QString::fromUtf8(texts::exporting));
        FlatCopyResult result = copyWithProgress(m_dataFolder, exportFolder);
        flushFolderToDisk(exportFolder);
        if (m_resetProgress)
            m_resetProgress();
        setHint(filled(texts::exportedTo, exportFolder) + failureNote(result.failed));
        if (m_openFolder)
            m_openFolder(exportFolder);
    } catch (const std::exception &error) {
        if (m_resetProgress)
            m_resetProgress();
        setHint(QStringLiteral("export failed: ") + QString::fromStdString(error.what()));
    }
}

void DataExchange::importData()
{
    if (m_busy)
        return;
    BusyFlag busy(m_busy);
    setHint(QString());
    const QString chosen = pickFolder(importPrompt);
    if (chosen.isEmpty())
        return;
    try {
        setHint(QString::fromUtf8(texts::importing));
        FlatCopyResult result = copyWithProgress(chosen, m_dataFolder);
        flushFolderToDisk(m_dataFolder);
        if (m_resetProgress)
            m_resetProgress();
        setHint(filled(texts::importedFrom, chosen) + failureNote(result.failed) +
                QStringLiteral(" - the imported data takes effect at the next start"));
        if (result.copied > 0)
            emit imported();
    } catch (const std::exception &error) {
        if (m_resetProgress)
            m_resetProgress();
        setHint(QStringLiteral("import failed: ") + QString::fromStdString(error.what()));
    }
}

QString DataExchange::pickFolder(const char *prompt)
{
    if (!m_pickFolder)
        return QString();
    return normalisePath(m_pickFolder(QString::fromUtf8(prompt), m_startFolder));
}

FlatCopyResult DataExchange::copyWithProgress(const QString &from, const QString &to)
{
    return copyTopLevelFiles(from, to, [this] {
        if (m_stepProgress)
            m_stepProgress();
        QCoreApplication::processEvents();
    });
}

void DataExchange::setHint(const QString &text)
{
    emit hintChanged(text);
}

void stepProgressBar(QProgressBar &bar)
{
    // A freshly reset bar reports a value below its minimum.
    int next = std::max(bar.value(), bar.minimum()) + progressStep;
    bar.setValue(next > bar.maximum() ? bar.minimum() : next);
}

QString failureNote(int failed)
{
    if (failed <= 0)
        return QString();
    return failed == 1 ? QStringLiteral(" (1 file could not be copied)")
                       : QStringLiteral(" (%1 files could not be copied)").arg(failed);
}

} // namespace quorvel
