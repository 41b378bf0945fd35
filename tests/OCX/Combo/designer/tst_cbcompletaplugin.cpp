#include "CbCompleta.h"

#include <QBuffer>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

namespace {

const char Form[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>frmTeste</class>
 <widget class="QWidget" name="frmTeste">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <widget class="CbCompleta" name="cboFruta">
   <property name="geometry"><rect><x>10</x><y>10</y><width>180</width><height>24</height></rect></property>
   <property name="Estilo"><enum>CbCompleta::Caixa_Texto</enum></property>
   <property name="Mudar_Cor"><enum>CbCompleta::Sim</enum></property>
   <property name="CharacterSenha"><string>#</string></property>
   <property name="CorGanhaFoco"><UInt>255</UInt></property>
  </widget>
 </widget>
</ui>
)";

} // namespace

class tst_CbCompletaPlugin : public QObject
{
    Q_OBJECT

private slots:
    void describesTheControl();
    void makesTheControl();
    void formLoaderPlacesIt();
};

void tst_CbCompletaPlugin::describesTheControl()
{
    QPluginLoader loader(QStringLiteral(PLUGIN_FILE));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    QVERIFY2(plugin, qPrintable(loader.errorString()));
    QCOMPARE(plugin->name(), QStringLiteral("CbCompleta"));
    QCOMPARE(plugin->includeFile(), QStringLiteral("CbCompleta.h"));
    QVERIFY(!plugin->isContainer());
    QVERIFY(plugin->domXml().contains(QStringLiteral("<widget class=\"CbCompleta\"")));
    QVERIFY(plugin->whatsThis().contains(CbCompleta::description(QStringLiteral("Estilo"))));
}

void tst_CbCompletaPlugin::makesTheControl()
{
    QPluginLoader loader(QStringLiteral(PLUGIN_FILE));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    QVERIFY(plugin);
    QWidget form;
    auto* control = qobject_cast<CbCompleta*>(plugin->createWidget(&form));
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &form);
}

void tst_CbCompletaPlugin::formLoaderPlacesIt()
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(PLUGIN_FOLDER));
    QVERIFY(loader.availableWidgets().contains(QStringLiteral("CbCompleta")));

    QByteArray xml(Form);
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&buffer));
    QVERIFY2(form, qPrintable(loader.errorString()));
    auto* control = form->findChild<CbCompleta*>(QStringLiteral("cboFruta"));
    QVERIFY(control);
    QCOMPARE(control->Estilo(), CbCompleta::mEst::Caixa_Texto);
    QCOMPARE(control->ActiveBox(), 1);
    QCOMPARE(control->Mudar_Cor(), CbCompleta::sCor::Sim);
    QCOMPARE(control->CharacterSenha(), QStringLiteral("#"));
    QCOMPARE(control->CorGanhaFoco(), 255u);
    QCOMPARE(control->width(), 180);
}

QTEST_MAIN(tst_CbCompletaPlugin)
#include "tst_cbcompletaplugin.moc"
