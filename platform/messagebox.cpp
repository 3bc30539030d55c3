/*
 * Shows messages and yes-or-no questions as modal Qt message boxes under the application's title,
 * each parented to the window active at that moment so that it sits over it.
 */
#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace vbc {

void MessageBoxSink::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool MessageBoxSink::askYesNo(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), question,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::No);
    // Any result other than Yes, such as the box being closed without a choice, counts as No.
    return box.exec() == QMessageBox::Yes;
}

} // namespace vbc
