/*
 * Maps each DossierProgram value to its program name as text, spelled exactly like the enumerator.
 * A program added to the enum needs its own case here, or it comes out as an empty name.
 */
#include "services/dossierprograms.h"

QString programName(DossierProgram p)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out one
    // that has no case.
    switch (p) {
    case DossierProgram::None: return {};
    case DossierProgram::wvvercab: return QStringLiteral("wvvercab");
    case DossierProgram::wcvercab: return QStringLiteral("wcvercab");
    case DossierProgram::wrvercab: return QStringLiteral("wrvercab");
    case DossierProgram::wverjpag: return QStringLiteral("wverjpag");
    case DossierProgram::wvverlin: return QStringLiteral("wvverlin");
    case DossierProgram::wcverlin: return QStringLiteral("wcverlin");
    case DossierProgram::wverlitr: return QStringLiteral("wverlitr");
    case DossierProgram::wvervafc: return QStringLiteral("wvervafc");
    case DossierProgram::wvervenc: return QStringLiteral("wvervenc");
    case DossierProgram::wcvervaf: return QStringLiteral("wcvervaf");
    case DossierProgram::wcvervenc: return QStringLiteral("wcvervenc");
    case DossierProgram::wpdentr: return QStringLiteral("wpdentr");
    case DossierProgram::wocentr: return QStringLiteral("wocentr");
    case DossierProgram::pverdoc2015: return QStringLiteral("pverdoc2015");
    case DossierProgram::wverdocu: return QStringLiteral("wverdocu");
    case DossierProgram::pvmasinf: return QStringLiteral("pvmasinf");
    case DossierProgram::pcmasinf: return QStringLiteral("pcmasinf");
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return {};
}
