#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;

namespace velmorant {

namespace ui {
class ResourceManager;
}

// A hue, saturation and value palette: saturation grows to the right and value upwards in the
// field, above a strip of every hue. The colour chosen is `selectedColour` (ARGB, alpha 255);
// the user's choice and every change by the program emit selectedColourChanged, which the UI
// layer turns into "colorchanged".
class ColourPalette final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 selectedColour READ selectedColour WRITE setSelectedColour NOTIFY
                   selectedColourChanged)
public:
    // The class name that skin files use for it.
    static constexpr char kClassName[] = "ColourPalette";

    explicit ColourPalette(QWidget* parent = nullptr);

    quint32 selectedColour() const { return selected_; }
    void setSelectedColour(quint32 argb);

    // Where the field and the hue strip lie inside the widget.
    QRect FieldRect() const;
    QRect HueStripRect() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selectedColourChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Drag : std::uint8_t { kNone, kField, kHue };

    void PickAt(QPoint point);
    void ChooseFromHsv();

    quint32 selected_ = 0xFF000000u;
    // Kept apart from the colour, so that black or grey keep the hue the user was on.
    int hue_ = 0;
    int saturation_ = 0;
    int value_ = 0;
    Drag drag_ = Drag::kNone;
};

// Lets skin files name the palette as a widget class (<widget class="ColourPalette">).
void RegisterColourPalette(ui::ResourceManager& resources);

} // namespace velmorant
