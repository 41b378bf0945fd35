/*
 * Checks that the control can be placed on a form in three ways: made by the designer plugin,
 * loaded from a form file at run time, and compiled into the program. The plugin tests load the
 * library at PLUGIN_FILE and reach the control through Qt's designer interface. The two form tests
 * look for cboFruta and compare its properties with the values the form gives it.
 */
#include "CbCompleta.h"
#include "ui_frmTeste.h"

#include <QFile>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class tst_CbCompletaPlugin : public QObject
{
    Q_OBJECT

private slots:
    void describesTheControl();
    void makesTheControl();
    void formLoaderPlacesIt();
    void compiledFormPlacesIt();
};

void tst_CbCompletaPlugin::describesTheControl()
{
    QPluginLoader loader(QStringLiteral(PLUGIN_FILE));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    // When the library does not load, instance() is null and so is the cast, and the loader's own
    // message then says why.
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
    // The form given as parent owns the control and deletes it.
    auto* control = qobject_cast<CbCompleta*>(plugin->createWidget(&form));
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &form);
}

void tst_CbCompletaPlugin::formLoaderPlacesIt()
{
    QUiLoader loader;
    // With the default search paths dropped, the control can only come from PLUGIN_FOLDER, not
    // from a plugin installed elsewhere.
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(PLUGIN_FOLDER));
    QVERIFY(loader.availableWidgets().contains(QStringLiteral("CbCompleta")));

    QFile file(QStringLiteral(FORM_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Loaded without a parent, the form belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QWidget> form(loader.load(&file));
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

// The same form compiled into a program, as a host that links the library builds it.
void tst_CbCompletaPlugin::compiledFormPlacesIt()
{
    QWidget form;
    Ui::frmTeste ui;
    ui.setupUi(&form);
    QCOMPARE(ui.cboFruta->ActiveBox(), 1);
    QCOMPARE(ui.cboFruta->Mudar_Cor(), CbCompleta::sCor::Sim);
    QCOMPARE(ui.cboFruta->CharacterSenha(), QStringLiteral("#"));
    QCOMPARE(ui.cboFruta->CorGanhaFoco(), 255u);
}

QTEST_MAIN(tst_CbCompletaPlugin)
#include "tst_cbcompletaplugin.moc"
