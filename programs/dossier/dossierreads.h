#pragma once

#include "db/statementdef.h"

// The reads that the explorer's trees and its viewers both run, declared once so that a connection
// prepares each of them once for both. Column positions are named so rows are read by meaning.
namespace dossierreads {

// Due dates of a voucher. Columns: instalment, date, amount, balance.
enum DueColumn { DueInstalment = 1, DueDate, DueAmount, DueBalance };
const db::StatementDef &salesDueDates();    // VENVTO; parameters: type (text 7), number
const db::StatementDef &purchaseDueDates(); // COMVTO; parameters: type (text 7), number, account

// Lines of a voucher, as the trees read them of every system. Columns: line, product,
// description, quantity, lot.
enum LineColumn { LineNumber = 1, LineProduct, LineDescription, LineQuantity, LineLot };
const db::StatementDef &stockLines(); // STKLIN; parameters: type (text 4), number

// Documents of a payment voucher. Columns: line, document code, reference, document number,
// amount.
enum PaymentLineColumn {
    PaymentLineNumber = 1,
    PaymentLineCode,
    PaymentLineReference,
    PaymentLineDocument,
    PaymentLineAmount
};
const db::StatementDef &paymentLines(); // CYFLIN; parameters: type (text 4), number

} // namespace dossierreads
