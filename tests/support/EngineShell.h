#pragma once

#include <QString>

// What the engine's own shell answered: its exit code (-1 when there is no
// shell on this machine) and everything it wrote.
struct ShellAnswer
{
    int code = -1;
    QString output;
};

// Runs sql in the sqlcipher shell on the encrypted file, as someone with the
// key and no program of ours would.
ShellAnswer askShell(const QString& path, const QString& password, const QString& sql);
