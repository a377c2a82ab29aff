/*
 * Loads the application's help pages and reads them back through the help viewer: a page for each
 * listed topic, the index for a number it does not know, and links that lead somewhere. Each test
 * calls initHelpPages() itself before it creates a viewer, so it can run alone or in any order.
 * Topic 0 stands for the index.
 */
#include "app/helppages.h"
#include "framework/helpviewer.h"

#include <QColor>
#include <QFile>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

// The application's own help pages, as the help viewer shows them.
namespace {

// The title is kept as UTF-8 bytes and has to be converted with fromUtf8 because of its accents.
struct TopicCase
{
    int topic;
    const char *title;
};

class HelpTopics : public ::testing::TestWithParam<TopicCase>
{
};

TEST_P(HelpTopics, EachScreenHasItsOwnPage)
{
    initHelpPages();
    HelpViewer viewer;
    // Checked first because an unknown topic does not fail: the viewer falls back to the index.
    ASSERT_TRUE(HelpViewer::hasTopic(GetParam().topic));
    viewer.showTopic(GetParam().topic);
    EXPECT_EQ(viewer.topic(), GetParam().topic);
    EXPECT_EQ(viewer.pageTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_TRUE(viewer.pageText().contains(QStringLiteral("F1")));
    // Nothing here calls show(), so showTopic() itself must have opened the window.
    EXPECT_TRUE(viewer.isVisible());
    // the pages' style sheet is read: the title in its colour, not the browser's black
    const QTextCharFormat title = viewer.browser()->document()->begin().begin().fragment().charFormat();
    EXPECT_EQ(title.foreground().color(), QColor(QStringLiteral("#1f4e79")));
}

INSTANTIATE_TEST_SUITE_P(Topics, HelpTopics,
                         ::testing::Values(TopicCase{263627, "Sistema de Menús"},
                                           TopicCase{263632, "Permisos por Opciones"},
                                           TopicCase{263633, "Explorador de Fórmulas"},
                                           TopicCase{263865, "Explorar carpeta/comprobante"}));

TEST(HelpViewer, IndexListsEveryTopicAndUnknownTopicsShowIt)
{
    initHelpPages();
    HelpViewer viewer;
    viewer.showTopic(1);
    EXPECT_EQ(viewer.topic(), 0);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Ayuda de ZEL"));
    for (const char *screen :
         {"Sistema de Menús", "Permisos por Opciones", "Explorador de Fórmulas", "Explorar carpeta/comprobante"})
        EXPECT_TRUE(viewer.pageText().contains(QString::fromUtf8(screen))) << screen;
}

// A link that leads nowhere leaves the user on an empty page: every link of every page must open
// a page of the help, and an anchor must exist in the page it names.
TEST(HelpPages, EveryLinkOpensAPageOfTheHelp)
{
    initHelpPages();
    QList<int> pages = HelpViewer::topics();
    ASSERT_EQ(pages, (QList<int>{263627, 263632, 263633, 263865}));
    // Adds the index, which topics() does not list, so that its links are followed too.
    pages.prepend(0);
    for (int page : pages) {
        HelpViewer viewer;
        if (page == 0)
            viewer.showIndex();
        else
            viewer.showTopic(page);
        const QString from = page == 0 ? QStringLiteral("index") : QString::number(page);
        QTextDocument *document = viewer.browser()->document();
        QStringList links;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (const QTextCharFormat f = it.fragment().charFormat(); f.isAnchor() && !f.anchorHref().isEmpty())
                    links << f.anchorHref();
        links.removeDuplicates();
        EXPECT_FALSE(links.isEmpty()) << from.toStdString() << " leads nowhere else";
        for (const QString &link : std::as_const(links)) {
            // Links are relative to the page that holds them, so they are resolved against its
            // address before the file is looked up.
            const QUrl target = viewer.browser()->source().resolved(QUrl(link));
            // QFile reaches a Qt resource by a colon and its path, without the URL's scheme.
            EXPECT_TRUE(QFile::exists(QLatin1Char(':') + target.path()))
                << from.toStdString() << " -> " << link.toStdString();
            if (target.hasFragment()) {
                QFile file(QLatin1Char(':') + target.path());
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                // Searches the page's source text, so an anchor has to be written as name="..." to
                // be found.
                EXPECT_TRUE(QString::fromUtf8(file.readAll())
                                .contains(QStringLiteral("name=\"%1\"").arg(target.fragment())))
                    << from.toStdString() << " -> " << link.toStdString();
            }
            viewer.browser()->setSource(target);
            EXPECT_FALSE(viewer.pageTitle().isEmpty()) << from.toStdString() << " -> " << link.toStdString();
            // Goes back to the page under test, since source() is what the next link is resolved
            // against.
            viewer.browser()->backward();
        }
    }
}

} // namespace
