#pragma once

// Registers the help pages (":/help/<topic>.html" and ":/help/index.html") with the resource system.
// They live in a static library, so the application calls this once before the first screen opens.
void initHelpPages();
