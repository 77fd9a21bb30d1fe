// The reference for start-up: the barest Qt Widgets main window with a menu bar, maximised.
// With --second, it also shows a second, stay-on-top window titled "Bare second" 100 ms after the
// main window was shown, of the size the program's help window takes on the same screen: the
// reference for how soon a second window can follow the first on this machine.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace {

// The help window's client size, 305 x 144 at 800 x 450 and grown with the screen as it is.
QSize SecondWindowSize(const QScreen* screen)
{
    const QSize screenSize = screen->size();
    const double factor = std::max(1.0, std::min(screenSize.width() / 800.0, screenSize.height() / 450.0));
    return QSize(int(305 * factor), int(144 * factor));
}

}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Bare");
    window.menuBar()->addMenu("&File");
    window.menuBar()->addMenu("&Help");
    window.showMaximized();
    // Built before its tick and shown at it, as the help window is.
    if (argc > 1 && std::strcmp(argv[1], "--second") == 0) {
        auto* second = new QLabel("Instructions", &window, Qt::Window | Qt::WindowStaysOnTopHint);
        second->setWindowTitle("Bare second");
        second->setAlignment(Qt::AlignCenter);
        second->resize(SecondWindowSize(window.screen()));
        QTimer::singleShot(100, second, [second] { second->show(); });
    }
    return application.exec();
}
