#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Corvale");
    QMainWindow window;
    window.setWindowTitle("Corvale");
    window.resize(960, 640);
    window.show();
    return QApplication::exec();
}
