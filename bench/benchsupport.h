#pragma once

// Shared by the benchmarks: the offscreen platform, quiet stand-ins for the boxes and the session,
// the two sides of a comparison taken in turns, medians, the recorded times, and the ratio lines.

#include "components/dialogs.h"
#include "services/menuprograms.h"
#include "services/session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace benchsupport {

// Before the application object: the benchmarks paint without a display unless told otherwise.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Boxes go to stderr and every question is answered No, so nothing waits for a user.
class QuietDialogs : public Dialogs
{
public:
    explicit QuietDialogs(const char *messagePrefix = "message: ") : m_messagePrefix(messagePrefix) {}
    void error(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void message(const QString &text) override { std::fprintf(stderr, "%s%s\n", m_messagePrefix, qPrintable(text)); }
    bool question(const QString &, const QString &) override { return false; }

private:
    const char *m_messagePrefix;
};

// The supervisor at workstation BENCH of a branch that exists.
class BenchSession : public Session
{
public:
    void puspusu(int &UCod, QString &UsuaNom, QString &Puesto, int &SCod, QString &Sucu, QString &Tit) override
    {
        UCod = 1;
        UsuaNom = QStringLiteral("SUPERVISOR");
        Puesto = QStringLiteral("BENCH");
        SCod = 1;
        Sucu = QStringLiteral("Casa Central");
        Tit = QStringLiteral("Banco de pruebas");
    }
    void pgetsucu(int &SCod) override { SCod = 1; }
    void pgetnemp(QString &Tit) override { Tit = QStringLiteral("Banco de pruebas"); }
    void paudit(int &, QString &) override {}
    QString xgetversion() override { return QStringLiteral("bench"); }
};

// A main menu without favourites: the menu benchmarks time the tree and the list only.
class NoFavourites : public MenuPrograms
{
public:
    void ptraefav(int &, FavoritosArray &) override {}
    void paddfavo(int &, int &, int &, int) override {}
    void wfavorit() override {}
    void tmenus3(int &) override {}
    void about() override {}
};

// Runs the event loop until `condition` holds, ten seconds at most.
inline void waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Both sides in every round, taking turns at going first, so that a busy machine weighs on both
// alike; the ratio of the medians of `a` over `b`.
template<class SideA, class SideB>
double alternatingRatio(int rounds, SideA a, SideB b)
{
    std::vector<double> timesA, timesB;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        const bool aFirst = i % 2 == 0;
        for (int side = 0; side < 2; ++side) {
            const bool isA = (side == 0) == aFirst;
            clock.start();
            if (isA)
                a();
            else
                b();
            (isA ? timesA : timesB).push_back(double(clock.nsecsElapsed()));
        }
    }
    return median(timesA) / median(timesB);
}

// The line every comparison ends with: "ratio NAME VALUE target OP LIMIT".
inline void printRatio(const char *name, double value, const char *target)
{
    std::printf("ratio %s %.3f target %s\n", name, value, target);
}

// Keeps each benchmark's time per iteration and its counters, for the ratio lines.
class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    // No colours: a colour code left at the end of the table would stand before the first ratio line.
    RecordingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred) {
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
                counters[run.benchmark_name()] = run.counters;
            }
    }
    // 0 when the benchmark did not run. Names carry their arguments ("BM_Layer/min_time:2.000").
    double time(const std::string &name) const
    {
        const auto it = find(times, name);
        return it == times.end() ? 0.0 : it->second;
    }
    double counter(const std::string &name, const std::string &counterName) const
    {
        const auto it = find(counters, name);
        if (it == counters.end())
            return 0.0;
        const auto c = it->second.find(counterName);
        return c == it->second.end() ? 0.0 : double(c->second);
    }
    std::map<std::string, double> times;
    std::map<std::string, benchmark::UserCounters> counters;

private:
    template<class Map>
    static typename Map::const_iterator find(const Map &map, const std::string &name)
    {
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it->first == name || it->first.rfind(name + "/", 0) == 0)
                return it;
        return map.end();
    }
};

} // namespace benchsupport
