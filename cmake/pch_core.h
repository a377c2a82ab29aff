// Precompiled for the targets without a user interface.
#pragma once
#ifdef __cplusplus
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <QtCore>
#endif
