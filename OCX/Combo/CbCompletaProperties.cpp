#include "CbCompleta.h"

#include "ColourNumber.h"
#include "ControlError.h"
#include "PropertyBag.h"

#include <QScopeGuard>

// The properties a container saves with its form and loads again.

namespace {

quint32 colourFrom(const QVariant& value)
{
    quint32 number = 0;
    if (!ColourNumber::fromVariant(value, &number))
        throw ControlError::box(ControlError::InvalidValue);
    return number;
}

} // namespace

void CbCompleta::ReadProperties(const PropertyBag& bag)
{
    // Loading is not a change the container has to save again.
    m_loading = true;
    const auto done = qScopeGuard([this] { m_loading = false; });

    const bool enabled = bag.readProperty(QStringLiteral("Enabled"), true).toBool();
    setBoxEnabled(enabled);
    const QFont font = bag.readProperty(QStringLiteral("Font"), ambientFont()).value<QFont>();
    setBoxFont(font);
    const quint32 foreColor =
        colourFrom(bag.readProperty(QStringLiteral("ForeColor"), ColourNumber::WindowText));
    setForeColor(foreColor);
    setAntevisar(sText(bag.readProperty(QStringLiteral("Antevisar"), 0).toInt()));
    const int before = m_active;
    setEstilo(mEst(bag.readProperty(QStringLiteral("Estilo"), 0).toInt()));
    if (m_active != before) {
        // Read onto the first box, they follow it to the box now in use, so
        // that the control comes back as it was saved.
        setBoxEnabled(enabled);
        setBoxFont(font);
        setForeColor(foreColor);
    }
    setBackColor(colourFrom(bag.readProperty(QStringLiteral("BackColor"), ColourNumber::WindowBackground)));
    const QString background = QString::number(ColourNumber::WindowBackground);
    setCorGanhaFoco(colourFrom(bag.readProperty(QStringLiteral("CorGanhaFoco"), background)));
    setCorPerdeFoco(colourFrom(bag.readProperty(QStringLiteral("CorPerdeFoco"), background)));
    setMudar_Cor(sCor(bag.readProperty(QStringLiteral("Mudar_Cor"), 0).toInt()));
    setCharacterSenha(bag.readProperty(QStringLiteral("CharacterSenha"), QString()).toString());
}

void CbCompleta::WriteProperties(PropertyBag& bag) const
{
    // Values equal to their defaults stay out of the bag.
    auto put = [&bag](const char* key, const auto& value, const auto& defaultValue) {
        if (value != defaultValue)
            bag.writeProperty(QString::fromLatin1(key), QVariant::fromValue(value));
    };
    put("Enabled", Enabled(), true);
    put("Font", Font(), ambientFont());
    put("ForeColor", ForeColor(), ColourNumber::WindowText);
    put("Antevisar", int(m_antevisar), 0);
    put("Estilo", int(m_estilo), 0);
    put("BackColor", BackColor(), ColourNumber::WindowBackground);
    const QString background = QString::number(ColourNumber::WindowBackground);
    put("CorGanhaFoco", QString::number(m_corGanhaFoco), background);
    put("CorPerdeFoco", QString::number(m_corPerdeFoco), background);
    put("Mudar_Cor", int(m_mudarCor), 0);
    put("CharacterSenha", m_characterSenha, QString());
}
