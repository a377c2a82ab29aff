/*
 * Lays out the explorer's whole menu bar on the builder it is given, in the order of the calls:
 * each menu is followed by its own commands and separators. A command pairs a Spanish caption with
 * the name the screen knows it by, and some add a shortcut.
 */
#include "programs/dossier/dossiermenubar.h"

#include "services/menubarbuilder.h"

void dossierMenuBar(int, MenuBarBuilder &window)
{
    // Emptied first, so a repeated call replaces the bar instead of adding the menus again. The
    // mode is ignored: one bar serves them all.
    window.clearMenuBar();
    window.addMenu(QStringLiteral("&Archivo"));
    window.addCommand(QStringLiteral("&Renovar"), QStringLiteral("Id_renovar"), QStringLiteral("Ctrl+R"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Cerrar"), QStringLiteral("Close"));
    window.addMenu(QStringLiteral("&Ver"));
    window.addCommand(QStringLiteral("&Cabezal del comprobante"), QStringLiteral("Id_cabezal"),
                      QStringLiteral("Ctrl+K"));
    window.addCommand(QStringLiteral("&Líneas del comprobante"), QStringLiteral("Id_lineas"), QStringLiteral("Ctrl+L"));
    window.addCommand(QStringLiteral("&Vencimientos"), QStringLiteral("Id_vencimientos"));
    window.addCommand(QStringLiteral("&Entregas"), QStringLiteral("Id_entregas"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Documentos del comprobante"), QStringLiteral("Id_documentos"));
    // The mnemonic is on the o because D and V are taken by other entries of this menu.
    window.addCommand(QStringLiteral("Ver d&ocumento"), QStringLiteral("Id_ver_documento"), QStringLiteral("Ctrl+D"));
    window.addCommand(QStringLiteral("&Más información de la línea"), QStringLiteral("Id_mas_info"));
    window.addSeparator();
    window.addCommand(QStringLiteral("&Ir a la primera aparición"), QStringLiteral("Id_primera_aparicion"),
                      QStringLiteral("Ctrl+J"));
    window.addMenu(QStringLiteral("E&xportar"));
    window.addCommand(QStringLiteral("Árbol a &CSV..."), QStringLiteral("Id_exportar_csv"));
    window.addCommand(QStringLiteral("Árbol a &PDF..."), QStringLiteral("Id_exportar_pdf"));
    window.addMenu(QStringLiteral("A&yuda"));
    window.addCommand(QStringLiteral("&Ayuda"), QStringLiteral("Help"));
    window.addCommand(QStringLiteral("Identificación del &programa"), QStringLiteral("Panel Id On/Off"));
}
