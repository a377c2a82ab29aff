/*
 * Fills the dossier tables with one synthetic dossier whose rows follow from the shape and two
 * counters, so equal shapes give equal rows. The type and the head go in first, then the links,
 * the voucher heads and the lines, each through a BulkInsert committed before the next is opened.
 * The voucher number ties the three together.
 */
#include "demo/dossiergenerator.h"

#include "demo/generator.h"
#include "db/bulkinsert.h"
#include "db/command.h"

namespace {

const QString GeneratedDate = QStringLiteral("2024-06-03 00:00:00.000");

const char *const Products[][2] = {
    {"1001", "Torta de chocolate rellena"}, {"1002", "Alfajor de maicena x 12"},
    {"1003", "Pan dulce con frutas 1 kg"},  {"1004", "Budín de limón"},
    {"1005", "Torta Selva Negra"},
};

} // namespace

void generateDossier(db::Connection &connection, const DossierShape &shape)
{
    // Other dossiers may share the type, so its row is added only when missing; the head is then
    // inserted without such a check.
    if (db::Command::value(connection, QStringLiteral("SELECT COUNT(*) FROM [CARPTI] WHERE [CarpTipo] = ?"),
                           {shape.dossierType})
            .toInt() == 0)
        db::Command::exec(connection, QStringLiteral("INSERT INTO [CARPTI] ([CarpTipo], [CarpTipoDe]) VALUES (?, ?)"),
                          {shape.dossierType, QStringLiteral("Carpeta generada")});
    db::Command::exec(connection,
                      QStringLiteral("INSERT INTO [CARPET] ([CarpTip], [CarpNro], [CarpDes], [CarpFec], [CarpRes]) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {shape.dossierType, shape.dossierNumber,
                       QStringLiteral("Carpeta de %1 comprobantes").arg(shape.vouchers), GeneratedDate,
                       QStringLiteral("Generador")});
    {
        db::BulkInsert links(connection, QStringLiteral("CARCOM"),
                             {"CaCoTip", "CaCoNro", "CaCoOrd", "CaCoSis", "CaCoCTi", "CaCoCNr", "CaCoCta"});
        for (int v = 1; v <= shape.vouchers; ++v)
            links.add({shape.dossierType, shape.dossierNumber, v, QStringLiteral("VEN"), shape.voucherType, v, 0});
        links.commit();
    }
    {
        db::BulkInsert heads(connection, QStringLiteral("VENCAB"),
                             {"VeCaTip", "VeCaNro", "VeCaFec", "VeCaCli", "VeCaNom", "VeCaMon", "VeCaTot"});
        // The total agrees with the lines written further down: 10 units at 100.0 make 1000 a
        // line, so 20 lines give 20000. Clients repeat every 97 vouchers: 98 gets client 5001, as
        // voucher 1 did.
        for (int v = 1; v <= shape.vouchers; ++v)
            heads.add({shape.voucherType, v, GeneratedDate, 5000 + v % 97,
                       QStringLiteral("Cliente generado %1").arg(v % 97), QStringLiteral("UYU"), 1000.0 * shape.lines});
        heads.commit();
    }
    {
        db::BulkInsert lines(connection, QStringLiteral("VENLIN"),
                             {"VeLiTip", "VeLiNro", "VeLiLin", "VeLiPro", "VeLiDes", "VeLiCan", "VeLiPre", "VeLiLot"});
        for (int v = 1; v <= shape.vouchers; ++v) {
            for (int l = 1; l <= shape.lines; ++l) {
                // The sum shifts the products from voucher to voucher: voucher 1 starts at index 2
                // (1003), voucher 2 at index 3 (1004). The 5 is the length of Products and must
                // change with it.
                const auto &p = Products[(v + l) % 5];
                lines.add({shape.voucherType, v, l, QString::fromLatin1(p[0]).toDouble(), QString::fromUtf8(p[1]), 10.0,
                           100.0, QStringLiteral("G%1-%2").arg(v).arg(l)});
            }
        }
        lines.commit();
    }
}

void addDossierStep(Generator &generator)
{
    generator.addStep(QStringLiteral("dossier"), [](db::Connection &connection, const GeneratorSizes &sizes) {
        DossierShape shape;
        // Lines per voucher keep their default of 20, so 10 vouchers write 200 VENLIN rows.
        shape.vouchers = sizes.vouchersPerDossier;
        generateDossier(connection, shape);
    });
}
