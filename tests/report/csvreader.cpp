/*
 * Splits exported CSV bytes into records of text fields for the export tests. It walks the bytes
 * once, gathering a field until a comma or CRLF ends it. Malformed input is reported as a failure
 * of the running test, and the records completed so far are returned.
 */
#include "tests/report/csvreader.h"

#include <gtest/gtest.h>

std::vector<QStringList> readCsv(const QByteArray &bytes)
{
    std::vector<QStringList> records;
    QStringList record;
    QByteArray field;
    qsizetype i = 0;
    auto endField = [&] {
        // Decoded only once the field is complete, so a UTF-8 character of several bytes is never
        // split.
        record << QString::fromUtf8(field);
        field.clear();
    };
    while (i < bytes.size()) {
        if (bytes[i] == '"') {
            ++i;
            for (;;) {
                if (i >= bytes.size()) {
                    ADD_FAILURE() << "unterminated quoted field";
                    return records;
                }
                if (bytes[i] == '"') {
                    // Two quotes inside a quoted field stand for one: "x""y" is read as x"y. A
                    // single one closes the field.
                    if (i + 1 < bytes.size() && bytes[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += bytes[i++];
            }
        }
        while (i < bytes.size() && bytes[i] != ',' && bytes[i] != '\r') {
            if (bytes[i] == '"' || bytes[i] == '\n') {
                ADD_FAILURE() << "bare quote or LF at byte " << i;
                return records;
            }
            field += bytes[i++];
        }
        if (i >= bytes.size()) {
            ADD_FAILURE() << "last record without CRLF";
            return records;
        }
        if (bytes[i] == ',') {
            endField();
            ++i;
            continue;
        }
        if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
            ADD_FAILURE() << "CR without LF at byte " << i;
            return records;
        }
        endField();
        records.push_back(record);
        record.clear();
        i += 2;
    }
    return records;
}
