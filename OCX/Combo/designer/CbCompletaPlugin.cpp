#include "CbCompletaPlugin.h"

#include "CbCompleta.h"

#include <QIcon>

CbCompletaPlugin::CbCompletaPlugin(QObject* parent) : QObject(parent) {}

QString CbCompletaPlugin::name() const
{
    return QStringLiteral("CbCompleta");
}

QString CbCompletaPlugin::group() const
{
    return QStringLiteral("Antevisar");
}

QString CbCompletaPlugin::toolTip() const
{
    return QStringLiteral("Combo que completa o texto digitado a partir da lista");
}

QString CbCompletaPlugin::whatsThis() const
{
    QString text = toolTip() + QStringLiteral(".\n");
    for (const char* member : {"BackColor", "CharacterSenha", "Font", "Enabled", "ForeColor", "Estilo",
                               "Antevisar", "CorGanhaFoco", "CorPerdeFoco"})
        text += QStringLiteral("\n") + QString::fromLatin1(member) + QStringLiteral(": ") +
                CbCompleta::description(QString::fromLatin1(member));
    return text;
}

QString CbCompletaPlugin::includeFile() const
{
    return QStringLiteral("CbCompleta.h");
}

QIcon CbCompletaPlugin::icon() const
{
    return QIcon();
}

bool CbCompletaPlugin::isContainer() const
{
    return false;
}

QWidget* CbCompletaPlugin::createWidget(QWidget* parent)
{
    return new CbCompleta(parent);
}

QString CbCompletaPlugin::domXml() const
{
    return QStringLiteral("<ui language=\"c++\">\n"
                          " <widget class=\"CbCompleta\" name=\"cbCompleta\">\n"
                          "  <property name=\"geometry\">\n"
                          "   <rect><x>0</x><y>0</y><width>145</width><height>24</height></rect>\n"
                          "  </property>\n"
                          " </widget>\n"
                          "</ui>\n");
}
