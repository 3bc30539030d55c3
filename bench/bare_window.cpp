// The yardstick for the main window: a bare window of six empty tabs, the same size.
#include <QApplication>
#include <QTabWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTabWidget tabs;
    for (const char* name : {"General", "CSG", "BSP", "VIS", "RAD", "Paths"})
        tabs.addTab(new QWidget, QString::fromLatin1(name));
    tabs.setWindowTitle(QStringLiteral("Bare Tabs"));
    tabs.resize(885, 653);
    tabs.show();
    return app.exec();
}
