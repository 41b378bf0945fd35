/*
 * Builds the exceptions the control throws: custom() takes a message written by the caller, while
 * box() picks a fixed Portuguese message by error number. Both name "Antevisar" as the source.
 */
#include "ControlError.h"

// what() gives the description in UTF-8, while m_description keeps the QString unconverted.
ControlError::ControlError(quint32 number, const QString& source, const QString& description,
                           const QString& helpFile)
    : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
      m_description(description), m_helpFile(helpFile)
{
}

ControlError ControlError::custom(const QString& description)
{
    return ControlError(Custom, QStringLiteral("Antevisar"), description);
}

ControlError ControlError::box(quint32 number)
{
    QString text;
    switch (number) {
    case InvalidCall:
        text = QStringLiteral("Chamada de procedimento ou argumento inválido");
        break;
    case TypeMismatch:
        text = QStringLiteral("Tipos incompatíveis");
        break;
    case InvalidValue:
        text = QStringLiteral("Valor de propriedade inválido");
        break;
    case InvalidIndex:
        text = QStringLiteral("Índice de matriz de propriedade inválido");
        break;
    // A number without a message of its own still gives a usable error, with the number in
    // decimal.
    default:
        text = QStringLiteral("Erro ") + QString::number(number);
        break;
    }
    return ControlError(number, QStringLiteral("Antevisar"), text);
}
