#include <QCoreApplication>
#include <gtest/gtest.h>

// Test programs without a user interface run with a QCoreApplication.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
