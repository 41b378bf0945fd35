#include "StationsFrame.h"

#include "Form.h"
#include "KeyFilters.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

StationsFrame::StationsFrame(Form& form)
    : QGroupBox(QStringLiteral("Estações de Preparo (cozinha, bar)"), &form)
{
    setObjectName(QStringLiteral("fraEstacoes"));
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Impressora (fila, tcp://IP:9100 ou file:/dev/usb/lp0)"), this),
                    0, 2, 1, 10);
    for (int i = 0; i < PreparationStore::MaxStations; ++i) {
        auto* n = new QLineEdit(this);
        n->setObjectName(QStringLiteral("txtEstacaoNome(%1)").arg(i));
        n->setMaxLength(StationsModel::NameLength);
        n->setFixedWidth(charWidth * 12);
        form.setBoxFilter(n, KeyUpper);
        auto* p = new QLineEdit(this);
        p->setObjectName(QStringLiteral("txtEstacaoImpressora(%1)").arg(i));
        p->setMaxLength(StationsModel::PrinterLength);
        auto* caption = new QLabel(QString::number(i + 1), this);
        caption->setBuddy(n);
        grid->addWidget(caption, i + 1, 0);
        grid->addWidget(n, i + 1, 1);
        grid->addWidget(p, i + 1, 2, 1, 10);
        m_name[size_t(i)] = n;
        m_printer[size_t(i)] = p;
    }
    grid->addWidget(new QLabel(QStringLiteral("Estação de cada grupo (vazio = nenhuma):"), this), 5, 0, 1, 2);
    for (int d = 0; d < 10; ++d) {
        auto* g = new QLineEdit(this);
        g->setObjectName(QStringLiteral("txtGrupoEstacao(%1)").arg(d));
        g->setMaxLength(1);
        g->setAlignment(Qt::AlignCenter);
        g->setFixedWidth(charWidth * 2 + 8);
        form.setBoxFilter(g, KeyDigits);
        form.onLeave(g, [g]() { g->setText(StationsModel::groupBox(g->text())); });
        auto* name = new QLabel(this);
        name->setObjectName(QStringLiteral("lblGrupoEstacao(%1)").arg(d));
        QFont small = name->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        name->setFont(small);
        name->setBuddy(g);
        grid->addWidget(name, 6, 2 + d, Qt::AlignHCenter);
        grid->addWidget(g, 7, 2 + d, Qt::AlignHCenter);
        m_group[size_t(d)] = g;
        m_groupName[size_t(d)] = name;
    }
}

void StationsFrame::show(const StationBoxes& boxes)
{
    for (int i = 0; i < PreparationStore::MaxStations; ++i) {
        const Station s = boxes.stations.value(i);
        m_name[size_t(i)]->setText(s.name);
        m_printer[size_t(i)]->setText(s.printer);
    }
    m_groupNames = boxes.groupNames;
    for (int d = 0; d < 10; ++d) {
        m_group[size_t(d)]->setText(boxes.groupStation.value(d));
        const QString name = boxes.groupNames.value(d);
        m_groupName[size_t(d)]->setText(QString::number(d) +
                                        (name.isEmpty() ? QString() : QStringLiteral(" ") + name.left(8)));
    }
}

StationBoxes StationsFrame::boxes() const
{
    StationBoxes b;
    for (int i = 0; i < PreparationStore::MaxStations; ++i)
        b.stations.append({i + 1, m_name[size_t(i)]->text(), m_printer[size_t(i)]->text()});
    for (int d = 0; d < 10; ++d)
        b.groupStation << m_group[size_t(d)]->text();
    b.groupNames = m_groupNames;
    return b;
}
