#pragma once

#include <QDate>
#include <QString>

// Node keys of the dossier explorer's trees, as the tree-building procedures write them.
namespace dossierkeys {

QString dossier(const QString &tipo, long long numero);                                   // "FO"
QString salesVoucher(const QString &tipo, long long numero);                              // "CV"
QString salesLine(const QString &tipo, long long numero, long long linea);                // "LV"
QString purchaseVoucher(const QString &tipo, long long numero, long long cuenta);         // "CC"
QString purchaseLine(const QString &tipo, long long numero, long long cuenta, long long linea); // "LC"
QString stockVoucher(const QString &tipo, long long numero);                              // "CT"
QString paymentVoucher(const QString &tipo, long long numero);                            // "CJ"
QString dated(const QString &tipo, long long numero, const QDate &fecha);                 // "CA"
QString twoNumbers(const QString &tipo, long long numero, long long segundo);             // "CG"
QString number(long long numero);                                                         // "CR"
QString document(const QString &cod, const QString &ref, long long numero);               // "DP"
QString lot(long long producto, const QString &lote);                                     // "LO"

} // namespace dossierkeys
