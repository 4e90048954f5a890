#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class QWidget;

namespace quorvel {

class TFrmMain;

namespace test {

// A child of the window found by its object name; a missing one ends the test run at once,
// with the name, rather than a crash on a null pointer later.
QObject *requireChild(const QObject &parent, const char *name);

template <typename T> T *child(const QObject &parent, const char *name)
{
    auto *found = qobject_cast<T *>(requireChild(parent, name));
    if (!found)
        qFatal("\"%s\" is not of the expected class", name);
    return found;
}

// The main window's controls the tests use, found by their object names.
struct MainWindowWidgets {
    explicit MainWindowWidgets(const QObject &window);

    QListView *websiteList;
    QListView *articleList;
    QWidget *listColumn;
    QLineEdit *projectName;
    QLineEdit *address;
    QFrame *addressPanel;
    QPushButton *saveAsNewWebsite;
    QCheckBox *showWebsites;
    QCheckBox *showAddressRow;
    QCheckBox *viewArticleDetail;
    QLineEdit *loginName;
    QLineEdit *password;
    QCheckBox *hidePassword;
    QLineEdit *siteArticleId;
    QFrame *loginPanel;
    QFrame *articlePanel;
    QLabel *hint;
    QLabel *status;
    QProgressBar *progress;
    QToolButton *cancelCopy;
    QAction *showSiteList;
    QAction *advancedMode;
    QAction *submissions;
    QAction *dataExport;
    QAction *about;
    QMenu *fileMenu;
};

inline MainWindowWidgets widgets(const QObject &window)
{
    return MainWindowWidgets(window);
}

// A main window opened on a data folder as the program opens it: made, shown and asked to
// become active, with a failed save at close answered "close anyway". close() ends it as the
// program ends.
class OpenWindow {
public:
    OpenWindow();
    explicit OpenWindow(const QString &dataFolder);
    ~OpenWindow();
    OpenWindow(OpenWindow &&) noexcept;
    OpenWindow &operator=(OpenWindow &&) noexcept;

    // Opens a window on the folder; one that is open is closed first.
    void open(const QString &dataFolder);

    TFrmMain *operator->() const { return m_window.get(); }
    TFrmMain &operator*() const { return *m_window; }
    TFrmMain *get() const { return m_window.get(); }
    explicit operator bool() const { return m_window != nullptr; }
    MainWindowWidgets widgets() const;

    // True once the saved address began to open (the start's last step ran).
    bool started() const;
    // Closes the window as the user does, which writes the settings, and destroys it.
    void close();

private:
    std::unique_ptr<TFrmMain> m_window;
};

} // namespace test
} // namespace quorvel
