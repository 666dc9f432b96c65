#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>

#include <cstring>
#include <optional>

namespace velmorant::ui {

// The kept forms of the skin cache end in a digest of the bytes before it, so that a file
// damaged on disk is made again from its source instead of showing what the damage made of it.
inline quint64 DigestOfBytes(QByteArrayView bytes)
{
    return static_cast<quint64>(
        qHashBits(bytes.constData(), static_cast<std::size_t>(bytes.size()), 0));
}

inline QByteArray SealedBytes(QByteArray body)
{
    const quint64 digest = DigestOfBytes(body);
    body.append(reinterpret_cast<const char*>(&digest), sizeof digest);
    return body;
}

// The bytes between a form's opening (its magic number and the version of its layout) and the
// digest; nothing when the digest does not match or the bytes are of another form or layout.
inline std::optional<QByteArrayView> UnsealedBytes(const QByteArray& bytes, quint32 magic,
                                                   quint32 version)
{
    quint64 digest = 0;
    quint32 opening[2] = {};
    const qsizetype body_size = bytes.size() - static_cast<qsizetype>(sizeof digest);
    if (body_size < static_cast<qsizetype>(sizeof opening))
        return std::nullopt;
    std::memcpy(&digest, bytes.constData() + body_size, sizeof digest);
    std::memcpy(opening, bytes.constData(), sizeof opening);
    const QByteArrayView body = QByteArrayView(bytes).first(body_size);
    if (digest != DigestOfBytes(body) || opening[0] != magic || opening[1] != version)
        return std::nullopt;
    return body.sliced(sizeof opening);
}

} // namespace velmorant::ui
