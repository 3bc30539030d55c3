#pragma once

#include "services.h"

namespace vbc {

inline constexpr const char* kApplicationTitle = "Velmora Batch Compiler";

// A modal box with one OK button under the application's title.
class MessageBoxSink : public MessageSink
{
public:
    void ShowMessage(const QString& text) override;
};

} // namespace vbc
