#pragma once

#include <QPixmap>
#include <QProgressBar>

#include <map>
#include <tuple>

namespace velmorant {

namespace ui {
class ResourceManager;
}

// The battery level at and below which the icon takes the low-battery colour.
inline constexpr int kLowBatteryLevel = 15;

// The battery icon of the power section: its value is the level, shown as an outline filled in
// five steps, in the low-battery colour at kLowBatteryLevel and below; a value below 0 (no level
// reported yet) leaves it empty.
class BatteryIcon final : public QProgressBar {
    Q_OBJECT
public:
    static constexpr char kClassName[] = "BatteryIcon";
    static constexpr int kSteps = 5;

    explicit BatteryIcon(QWidget* parent = nullptr);

    // The filled steps for a level: 0 for none or an empty battery, kSteps for a full one.
    static int StepsFor(int level);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The power bar: painted opaque by itself, over the card's own colour, so that a step of the
// charge animation repaints the bar's rectangle and nothing behind it. Each value is drawn once
// for a size and copied afterwards: the animation shows the same few values over and over.
class PowerBar final : public QProgressBar {
    Q_OBJECT
public:
    static constexpr char kClassName[] = "PowerBar";

    explicit PowerBar(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Draw(QPainter& painter) const;

    // By range and value, all at the widget's size in device pixels.
    std::map<std::tuple<int, int, int>, QPixmap> drawn_;
};

// Makes both known to skin files by their class names.
void RegisterBatteryWidgets(ui::ResourceManager& resources);

} // namespace velmorant
