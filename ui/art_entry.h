#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>
#include <vector>

namespace velmorant::ui {

// A picture of an SVG file as drawn on an image of its own: the image in premultiplied ARGB32,
// and where on it, in pixels, the picture's frame lies.
struct ArtPicture {
    QRectF target;
    QImage image;
};

// What the skin cache keeps of one SVG file, so that a start draws its pictures without reading
// the SVG: the file's own size and the pictures drawn of it, the oldest first.
struct ArtEntry {
    // Larger pictures are drawn from the SVG each time; more of one file are not kept.
    static constexpr int kMaxSide = 2048;
    static constexpr std::size_t kMaxPictures = 32;

    // An entry kept by ToBytes; nothing for bytes that are not one, whole and unchanged.
    static std::optional<ArtEntry> FromBytes(const QByteArray& bytes);
    QByteArray ToBytes() const;

    QSize default_size;
    std::vector<ArtPicture> pictures;
};

} // namespace velmorant::ui
