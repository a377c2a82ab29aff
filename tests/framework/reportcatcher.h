#pragma once

#include "framework/eventdispatcher.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// While it lives, the programming-error reports are collected here instead of failing the test, for
// the tests that provoke one on purpose.
class ReportCatcher
{
public:
    ReportCatcher()
    {
        s_reports = &m_reports;
        s_previous = qInstallMessageHandler(&ReportCatcher::onMessage);
    }
    ~ReportCatcher()
    {
        qInstallMessageHandler(s_previous);
        s_reports = nullptr;
    }
    ReportCatcher(const ReportCatcher &) = delete;
    ReportCatcher &operator=(const ReportCatcher &) = delete;

    const QStringList &reports() const { return m_reports; }

private:
    static void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_reports && context.category && QByteArray(context.category) == EventDispatcher::ReportCategory)
            s_reports->append(text);
        else if (s_previous)
            s_previous(type, context, text);
    }

    QStringList m_reports;
    static inline QStringList *s_reports = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};
