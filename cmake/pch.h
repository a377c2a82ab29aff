// Precompiled for every target: the standard and Qt headers nearly every file includes.
#pragma once
#ifdef __cplusplus
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#endif
