#pragma once

#include <QString>
#include <stdexcept>

// The one error the data layer raises: a number and a description, shown by
// the screens in their failure messages ("<number> - <description>").
class DbError : public std::runtime_error
{
public:
    // Numbers of our own, beside the engine's result codes (all below 1000).
    enum Code
    {
        NotOpen = 1001,
        NoCurrentRecord = 1002,
        UnknownField = 1003,
        NotUpdatable = 1004,
        FieldTooSmall = 1005,
        NotOurDatabase = 1006,
        NoPassword = 1007,
        BadValue = 1008,
        Integrity = 1009,
        // The database server: gone (the network, the server stopped), a
        // failure it reported, two terminals at the same rows at once.
        ServerUnreachable = 1010,
        ServerError = 1011,
        ServerConflict = 1012,
        // The stored rows were not what a Database::expect said.
        Unexpected = 1013,
        // File work (a backup copy, a restore) on data a server keeps.
        NoFile = 1014,
        // The server answered and refused this login (no or a wrong
        // password, an unknown user), or its certificate is not trusted.
        ServerLoginRefused = 1020,
        ServerCertificate = 1021,
    };

    DbError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
    {
    }

    int number() const { return m_number; }
    QString description() const { return m_description; }
    // "<number> - <description>", the tail of every failure message.
    QString numbered() const { return QString::number(m_number) + QStringLiteral(" - ") + m_description; }

private:
    int m_number;
    QString m_description;
};
