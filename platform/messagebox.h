#pragma once

#include "platform/services.h"

namespace vbc {

inline constexpr const char* kApplicationTitle = "Velmora Batch Compiler";

// Modal boxes under the application's title: a message with one OK button, a question with Yes and No.
class MessageBoxSink : public MessageSink
{
public:
    void ShowMessage(const QString& text) override;
    // No is the default answer: a question asks before doing what may go wrong.
    bool askYesNo(const QString& question) override;
};

} // namespace vbc
