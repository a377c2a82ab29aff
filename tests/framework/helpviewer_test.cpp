#include "framework/helpviewer.h"

#include <gtest/gtest.h>

// The pages come from this program's own resources (helpviewer_test.qrc): topic 42 and the index.
namespace {

TEST(HelpViewer, ShowsTheTopicsOwnPage)
{
    ASSERT_TRUE(HelpViewer::hasTopic(42));
    HelpViewer viewer;
    viewer.showTopic(42);
    EXPECT_EQ(viewer.topic(), 42);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Tema de prueba"));
    EXPECT_TRUE(viewer.pageText().contains(QStringLiteral("F1")));
    EXPECT_TRUE(viewer.isVisible());
}

TEST(HelpViewer, ATopicWithoutAPageShowsTheIndex)
{
    EXPECT_FALSE(HelpViewer::hasTopic(1));
    HelpViewer viewer;
    viewer.showTopic(42);
    viewer.showTopic(1);
    EXPECT_EQ(viewer.topic(), 0);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Índice de prueba"));
    EXPECT_TRUE(viewer.pageText().contains(QStringLiteral("Tema de prueba")));
    viewer.showTopic(42);
    viewer.showIndex();
    EXPECT_EQ(viewer.topic(), 0);
    EXPECT_EQ(viewer.pageTitle(), QStringLiteral("Índice de prueba"));
}

} // namespace
