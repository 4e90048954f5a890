#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvel {

// Turns SIGTERM, SIGINT and SIGHUP into the closeRequested signal on the user-interface
// thread, so that a logout or a kill closes the main window as Exit does and the settings
// are saved.
class ShutdownSignals : public QObject {
    Q_OBJECT

public:
    explicit ShutdownSignals(QObject *parent = nullptr);
    ~ShutdownSignals() override;

signals:
    void closeRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace quorvel
