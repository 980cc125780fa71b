#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mestolix"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Mestolix"));
    w.show();
    return app.exec();
}
