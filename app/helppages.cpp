/*
 * Registers the help resource through a function at global scope, where Q_INIT_RESOURCE has to be
 * used.
 */
#include "app/helppages.h"

#include <QtGlobal>

static void initHelpResource()
{
    Q_INIT_RESOURCE(help);
}

void initHelpPages()
{
    initHelpResource();
}
