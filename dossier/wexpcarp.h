#pragma once

#include <QString>

class WExpCarpPanel;
struct PanelContext;

// The explorer's window while it is open (null otherwise): calling WExpCarp again shows it unchanged.
extern WExpCarpPanel *gWExpCarp;

// Entry point of the dossier explorer. Modal: returns when the window has closed, with the window's
// final values in the six parameters. A voucher number above 0 selects the voucher (system code,
// type, number, account); otherwise a dossier number above 0 selects the dossier.
void WExpCarp(PanelContext &context, QString &SisCod, QString &StkMTi, double &StkMNr, double &StkMCu, QString &CarpTip,
              double &CarpNro);
