/*
 * Grows a product tree breadth first: it finds the fan-out, then turns each level's products into
 * parents of the next until the requested number exists. Codes are handed out in creation order,
 * and all rows are committed together at the end.
 */
#include "demo/formulagenerator.h"

#include "db/command.h"
#include "db/transaction.h"

#include <cmath>
#include <vector>

GeneratedFormulaTree generateFormulaTree(db::Connection &connection, const FormulaTreeSize &size)
{
    GeneratedFormulaTree out;
    out.start = QDate(2024, 1, 1);
    const int nodes = qMax(1, size.nodes);
    const int depth = qMax(1, size.depth);
    // the smallest fan-out that reaches the number of nodes in that many levels
    int fanOut = 1;
    // For 20000 nodes in 6 levels, 7 gives 19608, too few, and 8 gives 37449, so 8 is taken. With
    // depth 1 the sum stays 1 whatever the fan-out, so that case must leave the loop by itself.
    for (;;) {
        double total = 0;
        for (int level = 0; level < depth; ++level)
            total += std::pow(double(fanOut), level);
        if (total >= nodes || depth == 1)
            break;
        ++fanOut;
    }
    out.fanOut = fanOut;

    db::Transaction transaction(connection);
    db::Command product(connection,
                        QStringLiteral("INSERT INTO [PRODUC] ([Cod_prod], [Des_prod], [Cod_famili], [SFamCod]) "
                                       "VALUES (?, ?, 1, 1)"));
    db::Command header(connection,
                       QStringLiteral("INSERT INTO [PRPROM] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrPrev], "
                                      "[PrPrDias], [PrPrHoras], [PrPrMinuto], [PrPrObs]) "
                                      "VALUES (?, 'X', ?, ?, 0, 1, 30, '')"));
    db::Command part(connection, QStringLiteral("INSERT INTO [PRMP] ([PrPrProd], [PrPrTipo], [PrPrInicio], [PrPrMatP], "
                                                "[PrPrMPRef], [PrPrMPCant], [PrPrMPCrit], [PrPrMPReca]) "
                                                "VALUES (?, 'X', ?, ?, 1, 2, 'UNI', 0)"));
    std::vector<int> level{1};
    product.execute({1, QStringLiteral("Producto generado 1")});
    int made = 1;
    for (int l = 1; l < depth && made < nodes; ++l) {
        std::vector<int> next;
        for (int parent : level) {
            // Checked before the header is written, so no formula is left without parts. In the
            // example above only 1915 of the 4096 products in the fifth level get a formula, 2500
            // in all.
            if (made >= nodes)
                break;
            header.execute({parent, out.start, parent});
            ++out.formulas;
            for (int k = 0; k < fanOut && made < nodes; ++k) {
                const int code = ++made;
                product.execute({code, QStringLiteral("Producto generado %1").arg(code)});
                part.execute({parent, out.start, code});
                next.push_back(code);
            }
        }
        level.swap(next);
    }
    transaction.commit();
    // May be below the size asked for: with depth 1 only product 1 is made.
    out.nodes = made;
    return out;
}
