/*
 * Turns the control's enum values into their accented Portuguese labels and looks up help texts by
 * property name. The displayName() overloads are chosen by enum type, and description() reads a
 * constant table, so nothing here touches the state of a control.
 */
#include "CbCompleta.h"

#include <QHash>

// What a designer shows of the control: the names of the values and the help
// text of each property.

QString CbCompleta::displayName(sText value)
{
    switch (value) {
    case sText::Sim:
        return QStringLiteral("Sim");
    case sText::Nao:
        return QStringLiteral("Não");
    }
    // Reached by numbers outside the enum, which ReadProperties() can cast in from a bag without
    // checking; 7 is then shown as "7".
    return QString::number(int(value));
}

QString CbCompleta::displayName(mEst value)
{
    switch (value) {
    case mEst::Padao:
        return QStringLiteral("Padão");
    case mEst::Caixa_Texto:
        return QStringLiteral("Caixa_Texto");
    }
    return QString::number(int(value));
}

QString CbCompleta::displayName(sCor value)
{
    // The numbering runs opposite to sText: 1 is "Sim" here but "Não" there, so a bare number must
    // be cast to the right enum first.
    switch (value) {
    case sCor::Nao:
        return QStringLiteral("Não");
    case sCor::Sim:
        return QStringLiteral("Sim");
    }
    return QString::number(int(value));
}

QString CbCompleta::description(const QString& member)
{
    // Built on the first call and kept for later ones. Keys are matched with case, so they must be
    // spelled exactly like the properties.
    static const QHash<QString, QString> texts{
        {QStringLiteral("BackColor"), QStringLiteral("Escolhe a cor de dentro do controle")},
        {QStringLiteral("CharacterSenha"),
         QStringLiteral("Somente o primeiro character será validado como máscara de entrada e a propriedade "
                        "antevisar deverá estar setada como 'não\".")},
        {QStringLiteral("Font"), QStringLiteral("Seleciona o tipo de fonte")},
        {QStringLiteral("Enabled"), QStringLiteral("Habilita ou desabilita o controle para edição")},
        {QStringLiteral("ForeColor"), QStringLiteral("Seleciona a cor da fonte")},
        {QStringLiteral("Estilo"),
         QStringLiteral("Configua o cbcompleta para modo de combo padrãoo ou como uma cisa de texto.")},
        {QStringLiteral("Antevisar"),
         QStringLiteral("Habilita ou Desabilita o recurso de antevisar no combo.")},
        {QStringLiteral("CorGanhaFoco"), QStringLiteral("Se a propriedade muda_cor estiver como \"sim\" "
                                                        "quando o controle ganhar foco a cor será mudada")},
        {QStringLiteral("CorPerdeFoco"), QStringLiteral("Se a propriedade muda_cor estiver como \"sim\" "
                                                        "quando o controle perder foco a cor será mudada")},
    };
    return texts.value(member);
}
