// The floor of the start-up benchmark: the least a Qt 6 program does to show a 640 x 480
// window, built with the suite's own flags.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
