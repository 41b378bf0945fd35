#include "frmParametros.h"

#include "AppState.h"
#include "Guarded.h"
#include "KeyFilters.h"
#include "MapPictures.h"
#include "PictureButton.h"
#include "PixFrame.h"
#include "PixSettings.h"
#include "SettingsPictures.h"
#include "StationsFrame.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The revision number written after the major and minor in the map's caption.
constexpr int Revision = 0;

// A set's free and open pictures side by side, as its option shows them.
QPixmap pictureSet(int set)
{
    const QSize one = MapPictures::TableSize;
    QPixmap pair = PictureButton::blank(QSize(one.width() * 2 + 8, one.height()));
    QPainter p(&pair);
    p.drawPixmap(0, 0, MapPictures::table(set, false));
    p.drawPixmap(one.width() + 8, 0, MapPictures::table(set, true));
    return pair;
}

} // namespace

frmParametros::frmParametros(QWidget* opener) : Form(opener)
{
    setObjectName(QStringLiteral("frmParametros"));
    buildWidgets();
}

void frmParametros::buildWidgets()
{
    const int charWidth = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto box = [&](const char* name, int limit, bool centred, int widthInChars) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        b->setMaxLength(limit);
        if (centred)
            b->setAlignment(Qt::AlignCenter);
        b->setFixedWidth(charWidth * widthInChars + 12);
        return b;
    };
    txtNomeFantasia = box("txtNomeFantasia", 28, true, 30);
    txtEndereco1 = box("txtEndereco1", 40, true, 30);
    txtEndereco2 = box("txtEndereco2", 40, true, 30);
    txtFrase1 = box("txtFrase1", 35, true, 30);
    txtFrase2 = box("txtFrase2", 35, true, 30);
    txtMargemEsquerda = box("txtMargemEsquerda", 1, false, 2);
    txtLinhasBranco = box("txtLinhasBranco", 2, false, 2);
    txtPercGarcom = box("txtPercGarcom", 2, false, 2);
    txtPercCover = box("txtPercCover", 14, false, 8);
    setBoxFilter(txtMargemEsquerda, KeyDigits);
    setBoxFilter(txtLinhasBranco, KeyDigits);
    setBoxFilter(txtPercGarcom, KeyDigits);
    // Digits and a comma: anything else could not be stored as an amount.
    setBoxFilter(txtPercCover, KeyDecimal);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 10, 12, 10);
    root->setSpacing(8);

    auto* nota = new QGroupBox(QStringLiteral("Nota de Controle"), this);
    nota->setObjectName(QStringLiteral("fraNota"));
    auto* notaGrid = new QGridLayout(nota);
    notaGrid->setHorizontalSpacing(10);
    auto row = [this](QGridLayout* grid, int r, const QString& caption, QLineEdit* b) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(b);
        grid->addWidget(l, r, 0);
        grid->addWidget(b, r, 1, Qt::AlignLeft);
    };
    row(notaGrid, 0, QStringLiteral("Nome Fantasia"), txtNomeFantasia);
    row(notaGrid, 1, QStringLiteral("Endereço"), txtEndereco1);
    row(notaGrid, 2, QString(), txtEndereco2);
    row(notaGrid, 3, QStringLiteral("Frase 1"), txtFrase1);
    row(notaGrid, 4, QStringLiteral("Frase 2"), txtFrase2);
    row(notaGrid, 5, QStringLiteral("Margem esquerda (0 a 5)............."), txtMargemEsquerda);
    row(notaGrid, 6, QStringLiteral("Linhas no final da Nota (0 a 20)...."), txtLinhasBranco);
    root->addWidget(nota);

    auto* charges = new QGroupBox(this);
    charges->setObjectName(QStringLiteral("fraTaxas"));
    auto* chargesGrid = new QGridLayout(charges);
    chargesGrid->setHorizontalSpacing(10);
    row(chargesGrid, 0, QStringLiteral("Comissão do Garçom (%).............."), txtPercGarcom);
    row(chargesGrid, 1, QStringLiteral("Cover Artístico R$......................."), txtPercCover);
    chargesGrid->setColumnStretch(2, 1);
    root->addWidget(charges);

    auto* status = new QGroupBox(QStringLiteral("Gráfico do Status das Mesas"), this);
    status->setObjectName(QStringLiteral("fraStatus"));
    auto* statusRow = new QHBoxLayout(status);
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(status);
        o->setObjectName(QStringLiteral("opt(%1)").arg(i));
        const QPixmap pair = pictureSet(i + 1);
        o->setIcon(QIcon(pair));
        o->setIconSize(pair.size());
        statusRow->addWidget(o);
        statusRow->addSpacing(12);
        opt[size_t(i)] = o;
    }
    statusRow->addStretch();
    root->addWidget(status);
    m_pix = new PixFrame(*this);
    root->addWidget(m_pix);

    m_stations = new StationsFrame(*this);
    root->addWidget(m_stations);

    imgBotao0 = SettingsPictures::pictureButton(this, 0, SettingsPictures::Picture::Close,
                                                QStringLiteral("FECHAR TELA"));
    connect(imgBotao0, &PictureButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(imgBotao0);
    root->addLayout(buttons);

    using ParametersModel::bounded;
    using ParametersModel::zeroWhenEmpty;
    onLeave(txtMargemEsquerda, [this]() {
        txtMargemEsquerda->setText(bounded(txtMargemEsquerda->text(), ParametersModel::MaxMargin));
    });
    onLeave(txtLinhasBranco, [this]() {
        txtLinhasBranco->setText(bounded(txtLinhasBranco->text(), ParametersModel::MaxBlankLines));
    });
    onLeave(txtPercGarcom, [this]() { txtPercGarcom->setText(zeroWhenEmpty(txtPercGarcom->text())); });
    onLeave(txtPercCover, [this]() {
        txtPercCover->setText(zeroWhenEmpty(txtPercCover->text()));
        coverAccepted();
    });
    onLeave(txtNomeFantasia, [this]() { businessNameLeft(); });
}

void frmParametros::load()
{
    WaitCursor wait;
    app().Requests.refresh = true;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setCaptionSuffix(QStringLiteral(" - Parâmetros"));
    LoadParameters();
    setFixedSize(sizeHint());
}

void frmParametros::LoadParameters()
{
    showBoxes(ParametersModel::LoadParameters(app().Database, app()));
    m_pix->showReceiver(PixSettings::load(app().Database));
    m_stations->show(StationsModel::load(app().Database));
}

void frmParametros::showBoxes(const ParameterBoxes& b)
{
    txtNomeFantasia->setText(b.businessName);
    txtEndereco1->setText(b.address1);
    txtEndereco2->setText(b.address2);
    txtFrase1->setText(b.phrase1);
    txtFrase2->setText(b.phrase2);
    txtMargemEsquerda->setText(b.leftMargin);
    txtLinhasBranco->setText(b.blankLines);
    txtPercGarcom->setText(b.servicePercent);
    txtPercCover->setText(b.cover);
    opt[b.mesaStatus == 0 ? 0 : 1]->setChecked(true);
}

ParameterBoxes frmParametros::boxes() const
{
    ParameterBoxes b;
    b.businessName = txtNomeFantasia->text();
    b.address1 = txtEndereco1->text();
    b.address2 = txtEndereco2->text();
    b.phrase1 = txtFrase1->text();
    b.phrase2 = txtFrase2->text();
    b.leftMargin = txtMargemEsquerda->text();
    b.blankLines = txtLinhasBranco->text();
    b.servicePercent = txtPercGarcom->text();
    b.cover = txtPercCover->text();
    b.mesaStatus = opt[0]->isChecked() ? 0 : 1;
    return b;
}

void frmParametros::businessNameLeft()
{
    // The typed name reaches the title only when the screen closes.
    const QString title = app().title();
    if (opener())
        opener()->window()->setWindowTitle(title + QStringLiteral(" - Tavolaria - Versão ") +
                                           AppState::versionText() + QString::number(Revision) +
                                           QStringLiteral(" - Olvaris"));
    setCaptionSuffix(QStringLiteral(" - Parametros"));
}

bool frmParametros::coverAccepted()
{
    if (ParametersModel::cover(txtPercCover->text()))
        return true;
    tell(ParametersModel::coverRefusal());
    refocus(txtPercCover);
    txtPercCover->selectAll();
    return false;
}

void frmParametros::SaveParameters()
{
    guarded([this]() {
        ParametersModel::SaveParameters(app().Database, app(), boxes());
        PixSettings::save(app().Database, m_pix->boxes());
    });
    guarded([this]() { StationsModel::save(app().Database, m_stations->boxes()); });
}

void frmParametros::closeEvent(QCloseEvent* event)
{
    if (!m_saved) {
        if (!coverAccepted() || !m_pix->keyAccepted()) {
            event->ignore();
            return;
        }
        SaveParameters();
        m_saved = true;
    }
    Form::closeEvent(event);
}
