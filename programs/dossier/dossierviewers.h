#pragma once

#include "programs/dossier/dossierviewer.h"
#include "services/dossierprograms.h"

// What each viewer of the dossier explorer shows. Arguments arrive in the order of the program's
// own arguments (type, number, account, line...), numbers as integers.
const DossierViewerSpec &dossierViewerSpec(DossierProgram program);
