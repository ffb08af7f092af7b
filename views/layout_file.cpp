#include "views/layout_file.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>

namespace {

// Written so that NaN fails too.
bool withinCoordinateLimit(const QJsonValue& value) {
    return value.isDouble() && std::fabs(value.toDouble()) <= kLayoutCoordinateLimit;
}

} // namespace

QByteArray layoutFileText(const std::vector<QPointF>& positions) {
    QJsonArray list;
    for (const QPointF& p : positions) {
        list.append(QJsonArray{p.x(), p.y()});
    }
    // QJsonObject sorts its members and the writer gives the shortest round-trip numbers;
    // integral values are stored as integers and so written without a decimal point.
    const QJsonObject root{{QStringLiteral("schema"), kLayoutSchema},
                           {QStringLiteral("positions"), list}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

LayoutReading parseLayoutText(const QByteArray& text, int hubCount) {
    // A parse error, or a top level that is no object, reads as an empty object.
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    const qint64 schema = root.value(QStringLiteral("schema")).toInteger(0);
    const QJsonArray list = root.value(QStringLiteral("positions")).toArray();
    if (schema != kLayoutSchema || list.size() != hubCount) {
        return {LayoutReading::Mismatch, {}};
    }
    LayoutReading reading{LayoutReading::Read, {}};
    reading.positions.reserve(static_cast<std::size_t>(list.size()));
    for (const QJsonValue& element : list) {
        const QJsonArray pair = element.toArray();
        if (!element.isArray() || pair.size() != 2 || !withinCoordinateLimit(pair[0]) ||
            !withinCoordinateLimit(pair[1])) {
            return {LayoutReading::BadElement, {}};
        }
        reading.positions.emplace_back(pair[0].toDouble(), pair[1].toDouble());
    }
    return reading;
}

LayoutReading readLayoutFile(const QString& path, int hubCount) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLayoutFileSizeLimit) {
        return {LayoutReading::Unreadable, {}};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {LayoutReading::Unreadable, {}};
    }
    // A /proc file reports size 0 whatever it holds.
    const QByteArray text = file.read(kLayoutFileSizeLimit + 1);
    if (text.size() > kLayoutFileSizeLimit || file.error() != QFileDevice::NoError) {
        return {LayoutReading::Unreadable, {}};
    }
    return parseLayoutText(text, hubCount);
}
