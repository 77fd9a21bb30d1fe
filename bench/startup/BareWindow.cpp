// The reference for start-up: the barest Qt Widgets main window with a menu bar, maximised.

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare");
    window.menuBar()->addMenu("&File");
    window.menuBar()->addMenu("&Help");
    window.showMaximized();
    return application.exec();
}
