#pragma once

#include <QIcon>
#include <QString>

class imagelist;

// Fills the gallery with the application's own drawings: every icon key, and the picture files
// the screens name ("mnu.ico", "Cerrar.bmp", ...) under their file names.
void loadIcons(imagelist &gallery);

// One of the picture files as an icon at every usual size; the name is matched without regard to
// case, as file names are on the desktop. An empty icon for a name we do not draw.
QIcon pictureFile(const QString &name);
