#include "ui/art_entry.h"

#include "ui/sealed_bytes.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace velmorant::ui {

namespace {

// "VSKA" and the layout's version: bytes of another layout are not read.
constexpr quint32 kMagic = 0x56534B41;
constexpr quint32 kVersion = 1;
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
constexpr qsizetype kPixelBytes = 4;

class ByteReader {
public:
    explicit ByteReader(QByteArrayView bytes) : bytes_(bytes) {}

    template <class Value>
    bool Read(Value& value)
    {
        if (Left() < static_cast<qsizetype>(sizeof value))
            return false;
        std::memcpy(&value, bytes_.constData() + offset_, sizeof value);
        offset_ += sizeof value;
        return true;
    }
    // The image is made only once its pixels are there: a short file never costs a large one.
    bool Read(QImage& image, QSize size)
    {
        const qsizetype row = size.width() * kPixelBytes;
        if (Left() / size.height() < row)
            return false;
        image = QImage(size, kFormat);
        if (image.isNull())
            return false;
        for (int y = 0; y < size.height(); ++y, offset_ += row)
            std::memcpy(image.scanLine(y), bytes_.constData() + offset_, row);
        return true;
    }
    bool AtEnd() const { return offset_ == bytes_.size(); }

private:
    qsizetype Left() const { return bytes_.size() - offset_; }

    QByteArrayView bytes_;
    qsizetype offset_ = 0;
};

bool IsSide(qint32 side, int smallest)
{
    return side >= smallest && side <= ArtEntry::kMaxSide;
}

} // namespace

// The kept form: a header (magic, version, the file's own width and height, the number of
// pictures), then each picture as its width, height and target (x, y, width, height as doubles)
// and its rows of pixels, then a digest of all before it.
QByteArray ArtEntry::ToBytes() const
{
    QByteArray bytes;
    const auto append = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    append(kMagic);
    append(kVersion);
    append(static_cast<qint32>(default_size.width()));
    append(static_cast<qint32>(default_size.height()));
    append(static_cast<quint32>(pictures.size()));
    for (const ArtPicture& picture : pictures) {
        const QImage image = picture.image.convertToFormat(kFormat);
        append(static_cast<qint32>(image.width()));
        append(static_cast<qint32>(image.height()));
        for (const qreal value : {picture.target.x(), picture.target.y(), picture.target.width(),
                                  picture.target.height()})
            append(static_cast<double>(value));
        for (int y = 0; y < image.height(); ++y)
            bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                         image.width() * kPixelBytes);
    }
    return SealedBytes(std::move(bytes));
}

std::optional<ArtEntry> ArtEntry::FromBytes(const QByteArray& bytes)
{
    const std::optional<QByteArrayView> body = UnsealedBytes(bytes, kMagic, kVersion);
    if (!body)
        return std::nullopt;
    ByteReader in(*body);
    qint32 width = 0;
    qint32 height = 0;
    quint32 count = 0;
    if (!in.Read(width) || !in.Read(height) || !in.Read(count) || width < 0 || height < 0 ||
        count > kMaxPictures)
        return std::nullopt;
    ArtEntry entry;
    entry.default_size = QSize(width, height);
    entry.pictures.resize(count);
    for (ArtPicture& picture : entry.pictures) {
        double target[4] = {};
        if (!in.Read(width) || !in.Read(height) || !IsSide(width, 1) || !IsSide(height, 1) ||
            !in.Read(target))
            return std::nullopt;
        for (const double value : target) {
            if (!std::isfinite(value) || std::abs(value) > kMaxSide)
                return std::nullopt;
        }
        picture.target = QRectF(target[0], target[1], target[2], target[3]);
        if (!in.Read(picture.image, QSize(width, height)))
            return std::nullopt;
    }
    if (!in.AtEnd())
        return std::nullopt;
    return entry;
}

} // namespace velmorant::ui
