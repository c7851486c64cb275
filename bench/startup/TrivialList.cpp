// A trivial Qt program: a list of 10,000 rows.

#include <QApplication>
#include <QListWidget>

int main(int argc, char **argv)
{
    QApplication Application(argc, argv);
    QListWidget List;
    for (int Row = 0; Row < 10000; ++Row)
        List.addItem(QStringLiteral("Eintrag %1").arg(Row));
    List.resize(1344, 818);
    List.show();
    return Application.exec();
}
