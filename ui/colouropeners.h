#pragma once

#include "ui/formfields.h"

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace vbc {

// Wires the colour dialog openers of the main window's colour rows.
void InstallColourDialogs(QWidget& mainWindow, const QList<FormFields::Pair>& pairs);

// Opens the intensity dialog on the Ambient boxes, or the colour dialog on the row of a tag "0" to "4";
// "Ok" writes into the boxes given.
void OpenIntensityDialog(QWidget& mainWindow, const QList<QLineEdit*>& boxes);
void OpenColourDialog(QWidget& mainWindow, const QString& tag, const QList<QLineEdit*>& boxes);

} // namespace vbc
