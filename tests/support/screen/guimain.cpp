#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

namespace {

QtMessageHandler previousHandler = nullptr;

// A screen that runs an event nobody registered (a misspelt name) logs it under this category
// (EventDispatcher::ReportCategory); in a test that is a failure of the test that did it.
void failOnProgrammingError(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "zel.programming")
        ADD_FAILURE() << "programming error reported: " << text.toStdString();
    if (previousHandler)
        previousHandler(type, context, text);
}

} // namespace

// Every test program runs with a QApplication on the offscreen platform, so widget tests need no display.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(&failOnProgrammingError);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
