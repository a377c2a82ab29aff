#include "framework/helpviewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QStringLiteral("Ayuda de ZEL"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    m_browser->setOpenLinks(true);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    resize(560, 480);
}

QString HelpViewer::topicUrl(int topic)
{
    return QStringLiteral("qrc:/help/%1.html").arg(topic);
}

bool HelpViewer::hasTopic(int topic)
{
    return QFile::exists(QStringLiteral(":/help/%1.html").arg(topic));
}

void HelpViewer::showTopic(int topic)
{
    if (!hasTopic(topic)) {
        showIndex();
        return;
    }
    m_topic = topic;
    m_browser->setSource(QUrl(topicUrl(topic)));
    show();
    raise();
}

void HelpViewer::showIndex()
{
    m_topic = 0;
    if (QFile::exists(QStringLiteral(":/help/index.html")))
        m_browser->setSource(QUrl(QStringLiteral("qrc:/help/index.html")));
    else
        m_browser->setHtml(QStringLiteral("<h1>Ayuda de ZEL</h1><p>No hay páginas de ayuda instaladas.</p>"));
    show();
    raise();
}

QString HelpViewer::pageTitle() const
{
    return m_browser->documentTitle();
}

QString HelpViewer::pageText() const
{
    return m_browser->toPlainText();
}
