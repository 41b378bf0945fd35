#include "PixFrame.h"

#include "Form.h"
#include "Pix.h"
#include "PixSettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

PixFrame::PixFrame(Form& form) : QGroupBox(QStringLiteral("Pix na Nota"), &form), m_form(form)
{
    setObjectName(QStringLiteral("fraPix"));
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto box = [&](const char* name, int limit) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(limit);
        b->setFixedWidth(charWidth * 30 + 12);
        return b;
    };
    txtPixChave = box("txtPixChave", PixSettings::KeyLength);
    txtPixNome = box("txtPixNome", Pix::NameLength);
    txtPixCidade = box("txtPixCidade", Pix::CityLength);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    const QString captions[3] = {QStringLiteral("Chave (CPF, CNPJ, +55 celular, e-mail ou aleatória)"),
                                 QStringLiteral("Nome do recebedor"), QStringLiteral("Cidade")};
    QLineEdit* boxes[3] = {txtPixChave, txtPixNome, txtPixCidade};
    for (int r = 0; r < 3; ++r) {
        auto* l = new QLabel(captions[r], this);
        l->setBuddy(boxes[r]);
        grid->addWidget(l, r, 0);
        grid->addWidget(boxes[r], r, 1, Qt::AlignLeft);
    }
    m_form.onLeave(txtPixChave, [this]() { keyAccepted(); });
}

void PixFrame::showReceiver(const PixReceiver& r)
{
    txtPixChave->setText(r.key);
    txtPixNome->setText(r.name);
    txtPixCidade->setText(r.city);
}

PixReceiver PixFrame::boxes() const
{
    return {txtPixChave->text(), txtPixNome->text(), txtPixCidade->text()};
}

bool PixFrame::keyAccepted()
{
    const std::optional<Notice> refusal = PixSettings::keyRefusal(txtPixChave->text());
    if (!refusal)
        return true;
    Form::tell(*refusal);
    m_form.refocus(txtPixChave);
    txtPixChave->selectAll();
    return false;
}
