#pragma once

#include <QString>

// The process data of one formula as the message line shows it: reference, time and observations,
// the parts joined by the separator `E`.
struct ProcessData
{
    long PrPrPrev = 0;
    int PrPrDias = 0;
    int PrPrHoras = 0;
    int PrPrMinuto = 0;
    QString PrPrObs;
};

QString processText(const ProcessData &data, const QString &E);
