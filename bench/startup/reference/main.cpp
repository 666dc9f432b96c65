// A minimal Qt Widgets program that shows a window of 800 x 572 holding as many plain widgets of
// each class as the program's main window (res/main.xml) does: no skin, no style sheet, no files.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace {

struct WidgetKind {
    int count;
    std::function<QWidget*(int number)> make;
};

// Counts of res/main.xml by class, less what main() builds itself: the window, the title bar and
// its label, the stacked widget, the scroll area, its column and the list (178 widgets in all).
const WidgetKind kKinds[] = {
    {13, [](int n) { return new QCheckBox(QStringLiteral("Check %1").arg(n)); }},
    {2,
     [](int n) {
         auto* combo = new QComboBox;
         for (int item = 0; item < 12; ++item)
             combo->addItem(QStringLiteral("Effect %1.%2").arg(n).arg(item));
         return combo;
     }},
    {21,
     [](int) {
         auto* frame = new QFrame;
         frame->setFrameShape(QFrame::StyledPanel);
         frame->setMinimumHeight(6);
         return frame;
     }},
    {38, [](int n) { return new QLabel(QStringLiteral("Label %1").arg(n)); }},
    {8, [](int n) { return new QLineEdit(QString::number(800 * (n + 1))); }},
    {1,
     [](int) {
         auto* bar = new QProgressBar;
         bar->setValue(60);
         return bar;
     }},
    {41, [](int n) { return new QPushButton(QStringLiteral("Button %1").arg(n)); }},
    {18, [](int n) { return new QRadioButton(QStringLiteral("Option %1").arg(n)); }},
    {13,
     [](int n) {
         auto* slider = new QSlider(Qt::Horizontal);
         slider->setRange(1, 220);
         slider->setValue(16 * (n + 1));
         return slider;
     }},
    {16, [](int) { return new QWidget; }},
};

constexpr int kWidgetsPerRow = 6;

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Start-up reference"));
    window.setFixedSize(800, 572);
    auto* window_layout = new QVBoxLayout(&window);

    auto* title_bar = new QWidget;
    auto* title_layout = new QHBoxLayout(title_bar);
    title_layout->addWidget(new QLabel(QStringLiteral("Reference")));
    window_layout->addWidget(title_bar);

    auto* pages = new QStackedWidget;
    window_layout->addWidget(pages);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    pages->addWidget(scroll);

    auto* column = new QWidget;
    auto* column_layout = new QVBoxLayout(column);
    auto* profiles = new QListWidget;
    for (int row = 0; row < 20; ++row)
        profiles->addItem(QStringLiteral("Profile %1").arg(row + 1));
    profiles->setMinimumHeight(120);
    column_layout->addWidget(profiles);

    QHBoxLayout* row_layout = nullptr;
    int in_row = 0;
    for (const WidgetKind& kind : kKinds) {
        for (int n = 0; n < kind.count; ++n) {
            if (row_layout == nullptr || in_row == kWidgetsPerRow) {
                row_layout = new QHBoxLayout;
                column_layout->addLayout(row_layout);
                in_row = 0;
            }
            row_layout->addWidget(kind.make(n));
            ++in_row;
        }
    }
    scroll->setWidget(column);

    window.show();
    return application.exec();
}
