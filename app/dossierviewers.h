#pragma once

#include "app/dossierviewer.h"
#include "dossier/dossiercommands.h"

// What each viewer of the dossier explorer shows. Arguments arrive in the order of the program's
// own arguments (type, number, account, line...), numbers as integers.
const DossierViewerSpec &dossierViewerSpec(DossierProgram program);
