// A trivial Qt program: a list of 10,000 rows, ended at its first paint.

#include "FirstPaintExit.h"

#include <QApplication>
#include <QListWidget>

int main(int argc, char **argv)
{
    QApplication Application(argc, argv);
    QListWidget List;
    for (int Row = 0; Row < 10000; ++Row)
        List.addItem(QStringLiteral("Eintrag %1").arg(Row));
    List.resize(800, 600);
    const TFirstPaintExit Exit(&List);
    List.show();
    return Application.exec();
}
