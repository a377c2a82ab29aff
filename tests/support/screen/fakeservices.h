#pragma once

#include "services/menubarloaders.h"
#include "services/session.h"
#include "services/zeltimer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

// One call of an outside program as a fake saw it: its name and its arguments on the way in.
struct RecordedCall
{
    QString name;
    QVariantList args;
};

// Base of the fakes: the calls in order, by name.
class CallRecorder
{
public:
    const QList<RecordedCall> &calls() const { return m_calls; }
    QStringList callNames() const;
    int count(const QString &name) const;
    // Arguments of the n-th call (from 0) of that name; empty when there is none.
    QVariantList args(const QString &name, int n = 0) const;
    void clearCalls() { m_calls.clear(); }

protected:
    void record(const QString &name, const QVariantList &args = {}) { m_calls.append({name, args}); }

private:
    QList<RecordedCall> m_calls;
};

// Session procedures answering with the values set here.
class FakeSession : public Session, public CallRecorder
{
public:
    int userCode = 1;
    QString userName = QStringLiteral("SUPERVISOR");
    QString workstation = QStringLiteral("PUESTO1");
    int branchCode = 1;
    QString branchName = QStringLiteral("Central");
    QString company = QStringLiteral("Empresa de Prueba S.A.");
    QString version = QStringLiteral(" 1.0 ");
    // What pgetsucu answers (the branch may be lost while a screen is open).
    int branchNow = 1;

    void puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit) override;
    void pgetsucu(int &SCod) override;
    void pgetnemp(QString &Tit) override;
    void paudit(int &UCod, QString &Texto) override;
    QString xgetversion() override;
};

// Menu-bar loaders that record each call and fill the bar with the commands given here.
class FakeMenuBarLoaders : public MenuBarLoaders, public CallRecorder
{
public:
    struct Command
    {
        QString text;
        QString command;
    };
    QList<Command> commands;

    void bzel(int mode, MenuBarBuilder &window) override;
    void bexpproc(int mode, MenuBarBuilder &window) override;
    void bexpcarp(int mode, MenuBarBuilder &window) override;

private:
    void fill(const QString &name, int mode, MenuBarBuilder &window);
};

// Timers that record what they were asked to send; `fire` delivers nothing by itself, so a test
// decides when the keys arrive (or uses the application's real timer).
class FakeZeltimer : public zeltimer
{
public:
    explicit FakeZeltimer(QList<RecordedCall> *log) : m_log(log) {}
    void start(const QString &keys, int delay) override;

private:
    QList<RecordedCall> *m_log;
};

class FakeZeltimerFactory : public ZeltimerFactory
{
public:
    std::unique_ptr<zeltimer> create() override;
    int created = 0;
    int alive() const { return *m_alive; }
    // Every start() of every timer made here: name "start", args keys and delay.
    QList<RecordedCall> starts;

private:
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
