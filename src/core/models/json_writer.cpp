#include "core/models/json_writer.h"

JsonWriter::Json JsonWriter::toValue(const QDateTime &dateTime) {
    // A zone of offset zero is written "Z"; a local time stays without zone.
    const bool zeroOffset = dateTime.timeSpec() != Qt::LocalTime && dateTime.offsetFromUtc() == 0;
    const QDateTime written = zeroOffset ? dateTime.toUTC() : dateTime;
    const auto format = written.time().msec() == 0 ? Qt::ISODate : Qt::ISODateWithMs;
    return written.toString(format).toStdString();
}
