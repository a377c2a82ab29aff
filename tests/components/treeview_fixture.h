/*
 * Puts a real tree window under test and turns Qt model warnings into test failures. SetUp hooks
 * the message handler before it builds the view and its model tester, so the tester's reports
 * gather in a static list while other messages pass on to the previous handler. TearDown lets
 * pending events run, destroys tester and view, restores the handler and then checks the list.
 */
#pragma once

#include "components/dialogs.h"
#include "components/imagelist.h"
#include "components/treecontrol.h"
#include "components/treemodel.h"
#include "components/treeview.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Records every box the tree asks for.
class RecordingDialogs : public Dialogs
{
public:
    void error(const QString &text) override { shown << text; }
    void message(const QString &text) override { shown << text; }
    bool question(const QString &text, const QString &) override
    {
        shown << text;
        // Declines at once, so no test waits for a user; code that asks before acting gets a no.
        return false;
    }
    QStringList shown;
};

// A shown tree with a small gallery, watched by QAbstractItemModelTester for the whole test.
class TreeFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The list outlives the fixture, so failures left by an earlier test would count against
        // this one.
        s_modelFailures.clear();
        s_previous = qInstallMessageHandler(&TreeFixture::onMessage);
        for (const char *key : {"none", "folder", "favorit", "work"}) {
            QImage picture(16, 16, QImage::Format_ARGB32);
            picture.fill(QColor::fromRgb(qHash(QByteArray(key)) & 0xffffff));
            gallery.loadimage(QString::fromLatin1(key), picture);
        }
        tv = std::make_unique<treeview>(&dialogs, &gallery);
        tester = std::make_unique<QAbstractItemModelTester>(tv->model(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
        tv->resize(320, 400);
        tv->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tv.get()));
    }

    void TearDown() override
    {
        QCoreApplication::processEvents(); // lets pending rows reach the view and the tester
        // The tester watches the view's model, so it goes first; the handler stays hooked until
        // the view is gone, so late reports still count.
        tester.reset();
        tv->close();
        tv.reset();
        qInstallMessageHandler(s_previous);
        EXPECT_TRUE(s_modelFailures.isEmpty()) << s_modelFailures.join(QLatin1Char('\n')).toStdString();
    }

    static void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (context.category && QByteArray(context.category) == "qt.modeltest" && type >= QtWarningMsg)
            s_modelFailures << text;
        else if (s_previous)
            s_previous(type, context, text);
    }

    // Lays out the view and gives the centre of a node's row rectangle on the viewport.
    QPoint centre(int n)
    {
        const QModelIndex index = tv->node(n);
        // Scroll before measuring: it can move the rows, so a rectangle taken earlier would be
        // stale.
        tv->tree->scrollTo(index);
        return tv->tree->visualRect(index).center();
    }

    QWidget *viewport() const { return tv->tree->viewport(); }

    RecordingDialogs dialogs;
    imagelist gallery;
    std::unique_ptr<treeview> tv;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // Static because Qt's message handler is a plain function pointer and gets no fixture object.
    static inline QStringList s_modelFailures;
    static inline QtMessageHandler s_previous = nullptr;
};
