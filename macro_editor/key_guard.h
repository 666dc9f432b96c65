#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace velmorant {

// Keeps the keys of a recording away from the editor's own widgets: typed into the name edit or
// on the focused record button (Space), they would rename the macro or stop the recording.
class KeyGuard final : public QObject {
public:
    explicit KeyGuard(QWidget* window);
    ~KeyGuard() override;

    void SetActive(bool active);
    bool active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool active_ = false;
};

} // namespace velmorant
