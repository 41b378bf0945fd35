#include "frmZentrim.h"

#include "AppState.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "ParametersStore.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

frmZentrim::frmZentrim(QWidget* opener) : Form(opener)
{
    setObjectName(QStringLiteral("frmZentrim"));
    buildWidgets();
}

void frmZentrim::buildWidgets()
{
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(10);
    txtFabricante = new QLineEdit(this);
    txtFabricante->setObjectName(QStringLiteral("txtFabricante"));
    txtFabricante->setMaxLength(10);
    txtFoneFabricante = new QLineEdit(this);
    txtFoneFabricante->setObjectName(QStringLiteral("txtFoneFabricante"));
    txtFoneFabricante->setMaxLength(14);
    setBoxFilter(txtFoneFabricante, KeyPhone);
    for (QLineEdit* b : {txtFabricante, txtFoneFabricante})
        b->setFixedWidth(charWidth * 14 + 12);
    auto* name = new QLabel(QStringLiteral("Fabricante:"), this);
    name->setBuddy(txtFabricante);
    auto* phone = new QLabel(QStringLiteral("Fone:"), this);
    phone->setBuddy(txtFoneFabricante);
    grid->addWidget(name, 0, 0);
    grid->addWidget(txtFabricante, 0, 1);
    grid->addWidget(phone, 1, 0);
    grid->addWidget(txtFoneFabricante, 1, 1);
}

void frmZentrim::load()
{
    WaitCursor wait;
    setWindowTitle(QStringLiteral("Zentrim"));
    guarded([this]() {
        if (const std::optional<StoredParameters> stored = ParametersStore(app().Database).read()) {
            txtFabricante->setText(stored->settings.supplier);
            txtFoneFabricante->setText(stored->settings.supplierPhone);
        }
    });
    setFixedSize(sizeHint());
}

void frmZentrim::closeEvent(QCloseEvent* event)
{
    if (!m_saved) {
        m_saved = true;
        const QString name = txtFabricante->text();
        const QString phone = txtFoneFabricante->text();
        guarded([&]() { ParametersStore(app().Database).writeSupplier(name, phone); });
        app().Settings.supplier = name;
        app().Settings.supplierPhone = phone;
    }
    Form::closeEvent(event);
}
