#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The help window: our own HTML pages, one per topic id (":/help/<topic>.html"), and an index
// (":/help/index.html"). The pages are the application's resources, so the application registers
// them before the first screen opens.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    explicit HelpViewer(QWidget *parent = nullptr);

    // Shows the topic's page; a topic without a page shows the index with a note.
    void showTopic(int topic);
    void showIndex();

    // Topic shown (0 for the index) and the page's title, for whoever needs to check.
    int topic() const { return m_topic; }
    QString pageTitle() const;
    QString pageText() const;

    static QString topicUrl(int topic);
    static bool hasTopic(int topic);

private:
    QTextBrowser *m_browser;
    int m_topic = -1;
};
