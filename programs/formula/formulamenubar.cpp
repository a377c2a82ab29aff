/*
 * Builds the formula window's menu bar from scratch through the builder, one menu after another. A
 * command does not name its menu, so the order of the calls decides where it lands.
 */
#include "programs/formula/formulamenubar.h"

#include "services/menubarbuilder.h"

// The number is ignored: the bar is the same whatever is passed.
void formulaMenuBar(int, MenuBarBuilder &window)
{
    // Clearing first lets the function run again on the same window without doubling the menus.
    window.clearMenuBar();
    window.addMenu(QStringLiteral("&Fórmula"));
    window.addCommand(QStringLiteral("&Agregar fórmula..."), QStringLiteral("Id_agregar"), QStringLiteral("Ctrl+N"));
    window.addCommand(QStringLiteral("&Modificar fórmula..."), QStringLiteral("Id_modificar"),
                      QStringLiteral("Ctrl+M"));
    window.addCommand(QStringLiteral("&Copiar a otra fecha..."), QStringLiteral("Id_copiar"));
    window.addCommand(QStringLiteral("&Horas de mano de obra..."), QStringLiteral("Id_horas"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Imprimir..."), QStringLiteral("Id_imprimir"), QStringLiteral("Ctrl+P"));
    window.addCommand(QStringLiteral("&Totales de materias primas (TS)..."), QStringLiteral("Id_ts"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Salir"), QStringLiteral("Exit"));
    // The letter after the ampersand is the keyboard mnemonic. The four menus use F, N, V and Y,
    // and letters are not repeated among the commands of one menu either; a new entry should keep
    // to that.
    window.addMenu(QStringLiteral("A&nálisis"));
    window.addCommand(QStringLiteral("&Dónde se usa..."), QStringLiteral("Id_dondeusa"), QStringLiteral("Ctrl+U"));
    window.addCommand(QStringLiteral("&Comparar dos fechas..."), QStringLiteral("Id_comparar"),
                      QStringLiteral("Ctrl+K"));
    window.addMenu(QStringLiteral("&Ver"));
    window.addCommand(QStringLiteral("&Actualizar"), QStringLiteral("Refresh"));
    window.addCommand(QStringLiteral("&Identificación del panel"), QStringLiteral("Panel Id On/Off"));
    window.addCommand(QStringLiteral("&Barra de estado"), QStringLiteral("Status Bar"));
    window.addMenu(QStringLiteral("A&yuda"));
    window.addCommand(QStringLiteral("&Ayuda del explorador"), QStringLiteral("Help"));
    window.addCommand(QStringLiteral("Í&ndice de la ayuda"), QStringLiteral("Help Index"));
}
