/*
 * Fills the AUDITO and AUDPER tables with made-up audit rows, walking back in time from a newest
 * moment. Workstations, users and options are read from the database first, and a fixed number
 * sequence then picks among them for each row. Everything runs in one transaction, so an exception
 * on the way leaves neither table partly filled. The generator step at the end runs it with the
 * row count from the general sizes.
 */
#include "demo/auditgenerator.h"

#include "db/bulkinsert.h"
#include "db/command.h"
#include "db/transaction.h"
#include "demo/generator.h"

#include <QStringList>

#include <vector>

namespace {

struct Place
{
    QString workstation;
    int branch;
};

// A small fixed sequence, so that two runs fill the same rows.
class Sequence
{
public:
    // Gives 0 to bound - 1. The shift keeps the upper 31 bits of the state, so the result fits an
    // int; bound must be above zero, as it is the divisor.
    int next(int bound)
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((m_state >> 33) % quint64(bound));
    }

private:
    quint64 m_state = 20261221;
};

} // namespace

GeneratedAudit generateAudit(db::Connection &connection, const AuditSize &size)
{
    GeneratedAudit out;
    db::Transaction transaction(connection);
    std::vector<Place> places;
    for (const QVariantList &row :
         db::Command(connection, QStringLiteral("SELECT [PuesNom], [SucuCod] FROM [PUESTO] ORDER BY [PuesNom]")).rows())
        places.push_back({row.value(0).toString().trimmed(), row.value(1).toInt()});
    // The fallback entry keeps the list from being empty, which would make the later draw divide
    // by zero. The same holds for users and options.
    if (places.empty())
        places.push_back({QStringLiteral("PUESTO"), 0});
    std::vector<int> users;
    for (const QVariantList &row :
         db::Command(connection, QStringLiteral("SELECT [UsuaCod] FROM [USUARI] ORDER BY [UsuaCod]")).rows())
        users.push_back(row.value(0).toInt());
    if (users.empty())
        users.push_back(1);
    struct Option
    {
        int menu, opt;
        QString name;
    };
    std::vector<Option> options;
    for (const QVariantList &row : db::Command(connection, QStringLiteral("SELECT [MenuCod], [MenuOpt], [MenuOptNom] "
                                                                          "FROM [OPCION] ORDER BY [MenuCod], [MenuOpt]"))
                                       .rows())
        options.push_back({row.value(0).toInt(), row.value(1).toInt(), row.value(2).toString().trimmed().left(30)});
    if (options.empty())
        options.push_back({1, 1, QStringLiteral("Opción")});

    db::BulkInsert runs(connection, QStringLiteral("AUDITO"),
                        {QStringLiteral("AudiFec"), QStringLiteral("UsuaCod"), QStringLiteral("PuesNom"),
                         QStringLiteral("SucuCod"), QStringLiteral("AudiOpc")});
    db::BulkInsert rights(connection, QStringLiteral("AUDPER"),
                          {QStringLiteral("AuPeFec"), QStringLiteral("AuPeUsu"), QStringLiteral("PuesNom"),
                           QStringLiteral("SucuCod"), QStringLiteral("MenuCod"), QStringLiteral("MenuOpt"),
                           QStringLiteral("UsuaCod"), QStringLiteral("AuPeAcc")});
    // Each draw moves the sequence on, so adding, removing or reordering one changes all the rows
    // after it.
    Sequence random;
    QDateTime when = size.newest;
    out.newest = when;
    // At least 1, because it is a divisor below. With 5, rows 4, 9, 14 and so on go to AUDPER and
    // the others to AUDITO; with 1, all go to AUDPER.
    const int every = qMax(1, size.rightsEvery);
    for (int i = 0; i < size.rows; ++i) {
        // about one row in three shares the second of the row before it
        if (i > 0 && random.next(3) != 0)
            when = when.addSecs(-1 - random.next(40));
        const Place &place = places[size_t(random.next(int(places.size())))];
        const Option &option = options[size_t(random.next(int(options.size())))];
        if (i % every == every - 1) {
            rights.add({when, 1, place.workstation, place.branch, option.menu, option.opt,
                        users[size_t(random.next(int(users.size())))],
                        random.next(3) == 0 ? QStringLiteral("Q") : QStringLiteral("O")});
            ++out.rightChanges;
        } else {
            runs.add({when, users[size_t(random.next(int(users.size())))], place.workstation, place.branch,
                      option.name});
            ++out.runs;
        }
    }
    // With no rows, oldest equals newest.
    out.oldest = when;
    // Both inserts are finished before the transaction that holds them is committed.
    runs.commit();
    rights.commit();
    transaction.commit();
    return out;
}

void addAuditStep(Generator &generator)
{
    generator.addStep(QStringLiteral("audit"), [](db::Connection &connection, const GeneratorSizes &sizes) {
        AuditSize size;
        size.rows = sizes.auditRows;
        generateAudit(connection, size);
    });
}
