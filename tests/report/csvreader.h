#pragma once

#include <QByteArray>
#include <QStringList>

#include <vector>

// A strict RFC 4180 reader for the tests of the exports: quoted fields may hold commas, CR, LF and
// doubled quotes; every record ends in CRLF. Anything else fails the running test.
std::vector<QStringList> readCsv(const QByteArray &bytes);
