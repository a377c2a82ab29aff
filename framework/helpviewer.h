#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;
class QUrl;
class QToolBar;

// The help window: our own HTML pages, one per topic id (":/help/<topic>.html"), and an index
// (":/help/index.html"). The pages are the application's resources, so the application registers
// them before the first screen opens.
//
// Each screen makes its own, as its child: a window of the screen's is never blocked by the screen's
// modality, so it takes the focus above it, and Esc closes the help instead of reaching the screen.
// Back and forward go through the pages seen; the list on the left holds every page and, with a
// text in the search field, only the pages that contain it; Enter in the field finds the next place
// in the page shown.
class HelpViewer : public QDialog
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Shows the topic's page (the index when the topic has none) and brings the window forward.
    void showTopic(int topic);
    void showIndex();

    // Topic shown (0 for the index, -1 for none yet), followed through links and back and forward.
    int topic() const { return m_topic; }
    QString pageTitle() const;
    QString pageText() const;
    // The topics whose page holds every word of the text, ignoring case and accents ("menu" finds
    // "Menú"); the list then shows only those. An empty text shows every page again.
    QList<int> search(const QString &text);
    // Selects the next place of the text in the page shown, after the cursor, starting again at the
    // top once. False when the page does not hold it.
    bool findInPage(const QString &text);

    QTextBrowser *browser() const { return m_browser; }
    QListWidget *topicList() const { return m_topics; }
    QLineEdit *searchField() const { return m_search; }
    QAction *backAction() const { return m_back; }
    QAction *forwardAction() const { return m_forward; }
    QAction *indexAction() const { return m_index; }

    static QString topicUrl(int topic);
    static bool hasTopic(int topic);
    // Every topic with a page, in the order of their ids (the index, 0, is not one).
    static QList<int> topics();
    // The title of a topic's page (its <title>), or an empty text.
    static QString topicTitle(int topic);

private:
    void bringForward();
    void sourceChanged(const QUrl &url);
    void fillTopics(const QList<int> &shown);
    void searchEdited();

    QTextBrowser *m_browser = nullptr;
    QListWidget *m_topics = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_searchNote = nullptr;
    QToolBar *m_toolBar = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QAction *m_index = nullptr;
    int m_topic = -1;
};
