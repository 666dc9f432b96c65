// Reading the pictures of the skin's SVG files at a start: the raw form the skin cache keeps them
// in (ui/art_entry.h) against the same pictures as PNG files.

#include "ui/art_entry.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <benchmark/benchmark.h>

#include <vector>

namespace velmorant::ui {
namespace {

// Every SVG of the skin drawn at its own size, about the size a start shows each at.
std::vector<ArtEntry> SkinEntries()
{
    const QDir folder(QStringLiteral(VELMORANT_SOURCE_DIR "/res/skins"));
    std::vector<ArtEntry> entries;
    for (const QString& name : folder.entryList({QStringLiteral("*.svg")})) {
        QSvgRenderer renderer(folder.filePath(name));
        ArtEntry entry;
        entry.default_size = renderer.defaultSize();
        QImage image(entry.default_size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        entry.pictures.push_back({QRectF(QPointF(), entry.default_size), image});
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ReadKeptEntries(benchmark::State& state)
{
    std::vector<QByteArray> files;
    qsizetype bytes = 0;
    for (const ArtEntry& entry : SkinEntries()) {
        files.push_back(entry.ToBytes());
        bytes += files.back().size();
    }
    for (auto _ : state) {
        for (const QByteArray& file : files)
            benchmark::DoNotOptimize(ArtEntry::FromBytes(file));
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(ReadKeptEntries);

void DecodePngFiles(benchmark::State& state)
{
    std::vector<QByteArray> files;
    qsizetype bytes = 0;
    for (const ArtEntry& entry : SkinEntries()) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        entry.pictures.front().image.save(&buffer, "PNG");
        files.push_back(png);
        bytes += png.size();
    }
    for (auto _ : state) {
        for (const QByteArray& file : files) {
            QImage image;
            image.loadFromData(file, "PNG");
            benchmark::DoNotOptimize(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(DecodePngFiles);

} // namespace
} // namespace velmorant::ui
