#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("ZEL Sistema Integral de Gestión"));
    window.resize(799, 539);
    window.show();
    return app.exec();
}
