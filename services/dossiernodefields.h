#pragma once

#include <QDate>
#include <QString>

// The fields of the explorer's selected node, as its key gives them. One set for every node type:
// a key fills only the fields of its own type and leaves the rest as they were.
struct NodeFields
{
    QString tipo {};          // characters 1-2 of the key: the node type
    QString carpTip {};       // "FO": dossier type (4)
    double carpNro = 0;    // "FO": dossier number
    QString tipCom {};        // voucher type (7 for "CV"/"CC"/"LV"/"LC", 4 for "CT"/"CJ"); also the type of "CA"/"CG"
    double nroCom = 0;     // voucher number; also the number of "CA"/"CG"/"CR"
    double cuenta = 0;     // account of a purchase voucher
    double linea = 0;      // line number of "LV"/"LC"
    QDate fecha {};           // "CA": date (null = empty date)
    double numero2 = 0;    // "CG": second number
    QString docCod {};        // "DP": document code (4)
    QString docRef {};        // "DP": document reference (12)
    double docNro = 0;     // "DP": document number
    double prodCod = 0;    // "LO": product code (up to 15 digits)
    QString lote {};          // "LO": lot (15)

    bool operator==(const NodeFields &) const = default;
};

// Parses a node key into `f`. Unknown types set only `tipo`; a key shorter than its type's layout
// gives blank texts and zero numbers for the missing positions, never a crash.
void Clave(const QString &key, NodeFields &f);

// Node types whose rows get the "DUMMY" placeholder and are loaded when opened.
bool hasPlaceholder(QStringView tipo);

// Node types the open event looks at (those above plus "CG" and "CR", which load nothing).
bool isOpenable(QStringView tipo);
