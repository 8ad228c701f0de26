#pragma once

#include <QByteArray>
#include <QJsonValue>

// Writes JSON in the one form the application's files and hashes rely on:
// members of every object in ascending key order, the solidus escaped,
// numbers in their shortest round-trip form, UTF-8 text. Equal values give
// identical bytes.
namespace CanonicalJson {

enum class Layout { Pretty, Compact };

// Fails (returns an empty optional) when a number is not finite.
std::optional<QByteArray> write(const QJsonValue &value, Layout layout);

} // namespace CanonicalJson
