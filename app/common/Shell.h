#pragma once

#include <QString>
#include <QStringList>

// Starts an external program hidden, without waiting for it.
class Shell
{
public:
    virtual ~Shell() = default;
    // False when the program could not be started. An empty working folder
    // leaves the program in ours.
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder = {}) = 0;
};
