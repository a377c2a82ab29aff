#pragma once

#include <QDate>
#include <QString>

// Node keys of the dossier explorer's trees, as the tree-building procedures write them.
namespace dossierkeys {

QString dossier(const QString &type, long long number);                                         // "FO"
QString salesVoucher(const QString &type, long long number);                                    // "CV"
QString salesLine(const QString &type, long long number, long long line);                       // "LV"
QString purchaseVoucher(const QString &type, long long number, long long account);              // "CC"
QString purchaseLine(const QString &type, long long number, long long account, long long line); // "LC"
QString stockVoucher(const QString &type, long long number);                                    // "CT"
QString paymentVoucher(const QString &type, long long number);                                  // "CJ"
QString dated(const QString &type, long long number, const QDate &date);                        // "CA"
QString twoNumbers(const QString &type, long long number, long long second);                    // "CG"
QString number(long long number);                                                               // "CR"
QString document(const QString &code, const QString &reference, long long number);              // "DP"
QString lot(long long product, const QString &lot);                                             // "LO"

} // namespace dossierkeys
