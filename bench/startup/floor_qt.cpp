// The floor of a start on the Qt desktop: a minimal Qt 6 Widgets program of the start page's
// size (one window, a label, three buttons) that, like the Qt desktop with
// SIMHOST_SCREENSHOTS set, writes a PNG of its window once it is first painted.
//
// The window's inside is the start page's: 600 x 420 with the dialog frame the Qt desktop draws
// around it (3 px borders, 19 px caption) leaves 594 x 395. Encoding the PNG is more than half
// of either program's work, so a smaller floor would be measured against fewer pixels, not
// against less start-up.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent* e) override {
    QWidget::paintEvent(e);
    if (shot_) return;
    shot_ = true;
    QTimer::singleShot(0, this, [this] {
      if (const char* dir = std::getenv("SIMHOST_SCREENSHOTS")) grab().save(QString(dir) + "/MainForm-1.png", "PNG");
    });
  }

 private:
  bool shot_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle("Windows");
  Window w;
  w.setWindowTitle("Tavo PRN WIZARD");
  w.resize(594, 395);
  auto* label = new QLabel("This wizard connects your PC to a printer on a print-sharing server.", &w);
  label->setGeometry(16, 16, 470, 40);
  const char* captions[] = {"< Back", "Next >", "Cancel"};
  for (int i = 0; i < 3; ++i) (new QPushButton(captions[i], &w))->setGeometry(323 + i * 88, 355, 80, 25);
  w.show();
  return app.exec();
}
