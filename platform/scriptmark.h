#pragma once

#include <QString>

namespace vbc {

// Held by the script console while it runs a compile script, until the script waits for its last key: the
// window tells by it that a compile still runs in the folder. It is a lock on the script file, which the
// system lets go of when the console ends in any way.
class ScriptRunMark
{
public:
    explicit ScriptRunMark(const QString& script);
    ~ScriptRunMark();
    ScriptRunMark(const ScriptRunMark&) = delete;
    ScriptRunMark& operator=(const ScriptRunMark&) = delete;

    void release();

private:
    int m_file = -1;
};

// Whether a console holds the mark of the script.
bool ScriptRunMarked(const QString& script);

} // namespace vbc
