#include "messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace vbc {

void MessageBoxSink::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

} // namespace vbc
