/*
 * Keeps an ordered log of calls and answers session, menu-bar and timer requests with values a
 * test has set. The session procedures record their arguments before overwriting them, so the log
 * holds what the caller sent. Timers write into a list owned by their factory and share a counter
 * with it that tells how many still exist.
 */
#include "tests/support/screen/fakeservices.h"

QStringList CallRecorder::callNames() const
{
    QStringList names;
    for (const RecordedCall &c : m_calls)
        names << c.name;
    return names;
}

int CallRecorder::count(const QString &name) const
{
    int n = 0;
    for (const RecordedCall &c : m_calls)
        n += c.name == name;
    return n;
}

QVariantList CallRecorder::args(const QString &name, int n) const
{
    // The name is tested first, so n drops only on a match: for calls a, b, a, asking for a with n
    // = 1 returns the third.
    for (const RecordedCall &c : m_calls)
        if (c.name == name && n-- == 0)
            return c.args;
    return {};
}

void FakeSession::puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit)
{
    record(QStringLiteral("puspusu"), {UCod, UsuaNom, Puesto, SCod, Sucu, Tit});
    UCod = userCode;
    UsuaNom = userName;
    Puesto = workstation;
    SCod = branchCode;
    Sucu = branchName;
    Tit = company;
}

void FakeSession::pgetsucu(int &SCod)
{
    record(QStringLiteral("pgetsucu"), {SCod});
    // Kept apart from branchCode, so the branch can differ from the one puspusu reported.
    SCod = branchNow;
}

void FakeSession::pgetnemp(QString &Tit)
{
    record(QStringLiteral("pgetnemp"), {Tit});
    Tit = company;
}

void FakeSession::paudit(int &UCod, QString &Texto)
{
    record(QStringLiteral("paudit"), {UCod, Texto});
}

QString FakeSession::xgetversion()
{
    record(QStringLiteral("xgetversion"));
    return version;
}

void FakeMenuBarLoaders::fill(const QString &name, int mode, MenuBarBuilder &window)
{
    record(name, {mode, window.menuBarOwner()});
    // Without commands the call is still recorded, but the window gets no menu, not even an empty
    // one.
    if (commands.isEmpty())
        return;
    window.addMenu(QStringLiteral("&Opciones"));
    for (const Command &c : std::as_const(commands))
        window.addCommand(c.text, c.command);
}

void FakeMenuBarLoaders::bzel(int mode, MenuBarBuilder &window)
{
    fill(QStringLiteral("bzel"), mode, window);
}

void FakeMenuBarLoaders::bexpproc(int mode, MenuBarBuilder &window)
{
    fill(QStringLiteral("bexpproc"), mode, window);
}

void FakeMenuBarLoaders::bexpcarp(int mode, MenuBarBuilder &window)
{
    fill(QStringLiteral("bexpcarp"), mode, window);
}

void FakeZeltimer::start(const QString &keys, int delay)
{
    m_log->append({QStringLiteral("start"), {keys, delay}});
}

namespace {
// Adds one to the shared counter when built and takes it off when destroyed. Owning a share of the
// counter keeps the destructor's write valid even if the timer outlives its factory.
class CountedZeltimer : public FakeZeltimer
{
public:
    CountedZeltimer(QList<RecordedCall> *log, std::shared_ptr<int> alive) : FakeZeltimer(log), m_alive(std::move(alive))
    {
        ++*m_alive;
    }
    ~CountedZeltimer() override { --*m_alive; }

private:
    std::shared_ptr<int> m_alive;
};
} // namespace

std::unique_ptr<zeltimer> FakeZeltimerFactory::create()
{
    ++created;
    // The timer holds the address of starts, so the factory must outlive any later start() call.
    return std::make_unique<CountedZeltimer>(&starts, m_alive);
}
