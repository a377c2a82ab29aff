#include "framework/sessionvalues.h"

#include "framework/helpviewer.h"

SessionValues::SessionValues() = default;
SessionValues::~SessionValues() = default;
