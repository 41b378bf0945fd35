#pragma once

#include "AntevisarExport.h"

#include <QString>
#include <stdexcept>

// The one error the control raises to its container: a number, the source
// that raised it, a description, and a help-file argument.
class ANTEVISAR_EXPORT ControlError : public std::runtime_error
{
public:
    // The custom-error base of control servers (0x80040000) plus 362.
    static constexpr quint32 Custom = 0x80040000u + 362u;
    // The numbers the inner boxes report, as the old platform's combo boxes did.
    static constexpr quint32 InvalidCall = 5;
    static constexpr quint32 TypeMismatch = 13;
    static constexpr quint32 InvalidValue = 380;
    static constexpr quint32 InvalidIndex = 381;

    ControlError(quint32 number, const QString& source, const QString& description,
                 const QString& helpFile = QString());

    // An error of the control itself, with its source "Antevisar".
    static ControlError custom(const QString& description);
    // An error as the inner box reports it, with the platform's text for the number.
    static ControlError box(quint32 number);

    quint32 number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }
    QString helpFile() const { return m_helpFile; }

private:
    quint32 m_number;
    QString m_source;
    QString m_description;
    QString m_helpFile;
};
