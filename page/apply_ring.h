#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

namespace velmorant {

namespace ui {
class ResourceManager;
}

// The busy ring shown while an apply runs: an arc that turns for as long as the widget is
// shown, so the user sees the program working through the seconds an apply may take.
class ApplyRing final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor ringColour READ ringColour WRITE setRingColour)

public:
    // The class name that skin files use for it.
    static constexpr char kClassName[] = "ApplyRing";
    static constexpr int kFrameMs = 30;
    static constexpr int kDegreesPerFrame = 12;

    explicit ApplyRing(QWidget* parent = nullptr);

    QColor ringColour() const { return ring_colour_; }
    void setRingColour(const QColor& colour);
    // Where the arc starts, in degrees; it moves on with every frame while the ring is shown.
    int angle() const { return angle_; }
    bool turning() const { return frames_.isActive(); }

    void setVisible(bool visible) override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer frames_;
    QColor ring_colour_{0x22, 0xd3, 0xee};
    int angle_ = 0;
};

// Lets skin files name the ring as a widget class (<widget class="ApplyRing">).
void RegisterApplyRing(ui::ResourceManager& resources);

} // namespace velmorant
