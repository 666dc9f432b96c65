#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstring>
#include <optional>

namespace velmorant::ui {

// The kept forms of the skin cache end in a digest of the bytes before it, so that a file
// damaged on disk is made again from its source instead of showing what the damage made of it.
// Word by word, at a fraction of the cost of Qt's byte hash: a start reads a megabyte of kept
// pictures. Each step is one-to-one, so two inputs that differ in a single word never share one.
inline quint64 DigestOfBytes(QByteArrayView bytes)
{
    constexpr quint64 kMultiplier = 0x9E3779B97F4A7C15;
    const auto mix = [](quint64 digest, quint64 word) {
        digest = (digest ^ word) * kMultiplier;
        return digest ^ (digest >> 32);
    };
    quint64 digest = static_cast<quint64>(bytes.size()) * kMultiplier;
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    for (; left >= 8; left -= 8, data += 8) {
        quint64 word = 0;
        std::memcpy(&word, data, sizeof word);
        digest = mix(digest, word);
    }
    quint64 word = 0;
    if (left > 0)
        std::memcpy(&word, data, static_cast<std::size_t>(left));
    return mix(digest, word);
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
