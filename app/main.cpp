#include <QApplication>

#include "Unit1.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    dualcut::TForm1 form;
    form.show();
    return QApplication::exec();
}
