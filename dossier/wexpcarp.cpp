/*
 * Opens the explorer through enterPanel, with one callback that builds the panel from the caller's
 * six values and another that copies the panel's members back into the caller's references.
 */
#include "dossier/wexpcarp.h"

#include "dossier/wexpcarppanel.h"
#include "framework/panelentry.h"

WExpCarpPanel *gWExpCarp = nullptr;

void WExpCarp(PanelContext &context, QString &SisCod, QString &StkMTi, double &StkMNr, double &StkMCu, QString &CarpTip,
              double &CarpNro)
{
    enterPanel<WExpCarpPanel>(
        gWExpCarp, [&] { return new WExpCarpPanel(context, SisCod, StkMTi, StkMNr, StkMCu, CarpTip, CarpNro); },
        [&](WExpCarpPanel &p) {
            SisCod = p.SisCod;
            StkMTi = p.StkMTi;
            StkMNr = p.StkMNr;
            StkMCu = p.StkMCu;
            CarpTip = p.CarpTip;
            CarpNro = p.CarpNro;
        });
}
