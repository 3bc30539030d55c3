#pragma once

#include "platform/services.h"

#include <QStringList>

namespace vbc {

inline constexpr const char* kApplicationTitle = "Velmora Batch Compiler";

// Modal boxes over the active window: a message with one OK button, a question with Yes and No, a line of
// text with OK and Cancel.
class MessageBoxSink : public MessageSink
{
public:
    void ShowMessage(const QString& text) override;
    // No is the default answer: a question asks before doing what may go wrong.
    bool askYesNo(const QString& question, const QString& title = {}) override;
    std::optional<QString> askText(const QString& title, const QString& label,
                                   const QString& suggested) override;
};

// The toolkit's file-open dialog, modal over the active window.
class SystemFileDialogs : public FileDialogs
{
public:
    QString askFileToOpen(const QString& filter, const QString& folder) override;
};

// The filter as name filters of a Qt file dialog: "Map File(*.map)|*.map" keeps its description with its
// pattern; a bare "*.*" offers all files; "a;b" are two patterns.
QStringList NameFilters(const QString& filter);

} // namespace vbc
