/*
 * Fills the menu bar shared by the main menu and the permissions screen, choosing the commands by
 * the owner's name. Each command pairs a Spanish caption with the name of the command to run, so
 * captions can be reworded freely while the names must stay as the screens know them. Menus are
 * built in order: each addMenu call is followed by the entries meant for it.
 */
#include "programs/menu/mainmenubar.h"

#include "services/menubarbuilder.h"

#include <QKeySequence>

namespace {

// The key after a tab is only shown: the screens bind their function keys themselves, and a
// second binding here would run the event twice. Its name is Qt's, so it reads like the keys of
// the other menus in the user's language.
QString withKey(const QString &text, Qt::Key key)
{
    // F5 on "&Actualizar" gives the caption, a tab and "F5".
    return text + QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
}

} // namespace

// The mode is left unnamed because the bar does not depend on it.
void mainMenuBar(int, MenuBarBuilder &window)
{
    // The main menu and the permissions screen share this bar; only the main menu runs options.
    const bool mainMenu = window.menuBarOwner().trimmed().compare(QLatin1String("Wvzel"), Qt::CaseInsensitive) == 0;

    // Clearing first means a repeated call rebuilds the bar instead of adding to it.
    window.clearMenuBar();

    window.addMenu(QStringLiteral("&Archivo"));
    if (mainMenu)
        window.addCommand(withKey(QStringLiteral("&Ejecutar Opción"), Qt::Key_F12), QStringLiteral("DobleClick"));
    window.addCommand(withKey(QStringLiteral("&Actualizar"), Qt::Key_F5), QStringLiteral("Refresh"));
    window.addSeparator();
    window.addCommand(withKey(QStringLiteral("&Cerrar"), Qt::Key_Escape), QStringLiteral("Close"));
    window.addCommand(QStringLiteral("&Salir de ZEL"), QStringLiteral("Exit"));

    window.addMenu(QStringLiteral("&Menú"));
    window.addCommand(withKey(QStringLiteral("&Modificar Menú"), Qt::Key_F8), QStringLiteral("Modificar Menú"));
    // Written out because withKey() takes a single key and this one is combined with Ctrl. The
    // same goes for the other Ctrl entries below.
    window.addCommand(QStringLiteral("&Buscar Opción...\t") +
                          QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText),
                      QStringLiteral("Buscar"));
    if (mainMenu) {
        window.addCommand(withKey(QStringLiteral("&Todos los Permisos"), Qt::Key_F11), QStringLiteral("todos"));
        window.addCommand(QStringLiteral("&Permisos por Opciones"), QStringLiteral("Id_ver_permisos"));
    } else {
        // This branch is for the permissions screen: undoing, permissions by user and the exports
        // take the place of the two permission commands of the main menu.
        window.addCommand(QStringLiteral("&Deshacer Permiso\t") +
                              QKeySequence(Qt::CTRL | Qt::Key_Z).toString(QKeySequence::NativeText),
                          QStringLiteral("Deshacer"));
        window.addCommand(QStringLiteral("Permisos por &Usuario...\t") +
                              QKeySequence(Qt::CTRL | Qt::Key_U).toString(QKeySequence::NativeText),
                          QStringLiteral("PorUsuario"));
        window.addSeparator();
        // The four captions are alike, so their access letters are taken from different places: O,
        // P, V and X, none of which clashes with the M, B, D, U, A and F of the other entries in
        // this branch.
        window.addCommand(QStringLiteral("Exportar por &Opción a CSV..."), QStringLiteral("ExportarOpcionesCsv"));
        window.addCommand(QStringLiteral("Exportar por Opción a &PDF..."), QStringLiteral("ExportarOpcionesPdf"));
        window.addCommand(QStringLiteral("Exportar por Usuario a CS&V..."), QStringLiteral("ExportarUsuariosCsv"));
        window.addCommand(QStringLiteral("E&xportar por Usuario a PDF..."), QStringLiteral("ExportarUsuariosPdf"));
    }
    window.addSeparator();
    window.addCommand(QStringLiteral("&Agregar/Quitar Favorito"), QStringLiteral("Id_addfav"));
    window.addCommand(QStringLiteral("&Favoritos..."), QStringLiteral("Id_favoritos"));

    window.addMenu(QStringLiteral("&Ver"));
    window.addCommand(withKey(QStringLiteral("Identificación del &panel"), Qt::Key_F2),
                      QStringLiteral("Panel Id On/Off"));
    window.addCommand(QStringLiteral("&Barra de estado"), QStringLiteral("Status Bar"));

    // The access letter is Y because Archivo already has the A in the bar.
    window.addMenu(QStringLiteral("A&yuda"));
    window.addCommand(withKey(QStringLiteral("&Ayuda"), Qt::Key_F1), QStringLiteral("Help"));
    window.addCommand(QStringLiteral("Í&ndice de la ayuda"), QStringLiteral("Help Index"));
    window.addSeparator();
    window.addCommand(QStringLiteral("Acerca &de ZEL..."), QStringLiteral("About"));
}
