/*
 * Defines the defaulted constructor and destructor of SessionValues outside its header.
 */
#include "framework/sessionvalues.h"

SessionValues::SessionValues() = default;
SessionValues::~SessionValues() = default;
