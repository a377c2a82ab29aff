#include "app/helppages.h"
#include "framework/helpviewer.h"

#include <gtest/gtest.h>

// The application's own help pages, as the help viewer shows them.
namespace {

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
    ASSERT_TRUE(HelpViewer::hasTopic(GetParam().topic));
    viewer.showTopic(GetParam().topic);
    EXPECT_EQ(viewer.topic(), GetParam().topic);
    EXPECT_EQ(viewer.pageTitle(), QString::fromUtf8(GetParam().title));
    EXPECT_TRUE(viewer.pageText().contains(QStringLiteral("F1")));
    EXPECT_TRUE(viewer.isVisible());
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

} // namespace
