#pragma once

#include <QDate>
#include <QString>

// The fields of the explorer's selected node, as its key gives them. One set for every node type:
// a key fills only the fields of its own type and leaves the rest as they were.
struct NodeFields
{
    QString type{};              // characters 1-2 of the key: the node type
    QString dossierType{};       // "FO": dossier type (4)
    double dossierNumber = 0;    // "FO": dossier number
    QString voucherType{};       // 7 for "CV"/"CC"/"LV"/"LC", 4 for "CT"/"CJ"; also the type of "CA"/"CG"
    double voucherNumber = 0;    // also the number of "CA"/"CG"/"CR"
    double account = 0;          // account of a purchase voucher
    double line = 0;             // line number of "LV"/"LC"
    QDate date{};                // "CA": date (null = empty date)
    double secondNumber = 0;     // "CG"
    QString documentCode{};      // "DP": document code (4)
    QString documentReference{}; // "DP": document reference (12)
    double documentNumber = 0;   // "DP"
    double productCode = 0;      // "LO": product code (up to 15 digits)
    QString lot{};               // "LO": lot (15)
    // A number field of the key stood as asterisks with no whole number carried for it: the numbers
    // above are not the node's, and nothing may be looked up with them.
    bool numberDoesNotFit = false;

    bool operator==(const NodeFields &) const = default;
};

// A number too wide for its field is written there as asterisks and carried whole after the fixed
// fields: this mark and its digits, one per such number, in field order.
inline const QString OverflowMark = QStringLiteral("|");

// Shown for a node whose key has a number that did not fit and was not carried.
inline const QString NumberDoesNotFitText =
    QStringLiteral("Un número de este nodo no cabe en su clave: no se puede abrir ni consultar.");

// Parses a node key into `f`. Unknown types set only `type`; a key shorter than its type's layout
// gives blank texts and zero numbers for the missing positions, never a crash. A number field of
// asterisks reads the number carried for it, or sets `numberDoesNotFit`.
void Clave(const QString &key, NodeFields &f);

// Node types whose rows get the "DUMMY" placeholder and are loaded when opened.
bool hasPlaceholder(QStringView type);

// Node types the open event looks at (those above plus "CG" and "CR", which load nothing).
bool isOpenable(QStringView type);
