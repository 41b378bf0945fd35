#include "frmFolhaRecuperacao.h"

#include "AppState.h"
#include "PictureButton.h"
#include "Platform.h"
#include "SettingsPictures.h"
#include "Startup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmFolhaRecuperacao::frmFolhaRecuperacao(QWidget* opener) : Form(opener), m_model(app().config)
{
    setObjectName(QStringLiteral("frmFolhaRecuperacao"));
    m_atStart = !opener;
    buildWidgets();
}

void frmFolhaRecuperacao::buildWidgets()
{
    using SettingsPictures::Picture;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(8);
    lblFolha = new QLabel(this);
    lblFolha->setObjectName(QStringLiteral("lblFolha"));
    lblFolha->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lblFolha->setTextInteractionFlags(Qt::TextSelectableByMouse);
    root->addWidget(lblFolha);
    auto* caution = new QLabel(RecoverySheetModel::shownOnceText(), this);
    caution->setObjectName(QStringLiteral("lblAviso"));
    caution->setWordWrap(true);
    root->addWidget(caution);

    auto* row = new QHBoxLayout;
    row->addStretch();
    imgBotao[0] =
        SettingsPictures::pictureButton(this, 0, Picture::Print, QStringLiteral("IMPRIMIR A FOLHA (F1)"));
    imgBotao[1] = SettingsPictures::pictureButton(this, 1, Picture::Close, QStringLiteral("FECHAR TELA"));
    for (PictureButton* b : imgBotao)
        row->addWidget(b);
    row->addStretch();
    root->addLayout(row);
    connect(imgBotao[0], &PictureButton::clicked, this, &frmFolhaRecuperacao::Print);
    connect(imgBotao[1], &PictureButton::clicked, this, &QWidget::close);
}

void frmFolhaRecuperacao::load()
{
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setWindowTitle(QStringLiteral("Folha de Recuperação"));
    if (const std::optional<Notice> failed = m_model.make())
        tell(*failed);
    lblFolha->setText(m_model.text());
    imgBotao[0]->setEnabled(!m_model.text().isEmpty());
    setFixedSize(sizeHint());
}

void frmFolhaRecuperacao::Print()
{
    WaitCursor wait;
    tell(m_model.print());
}

bool frmFolhaRecuperacao::handleKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Print();
        return true;
    }
    return Form::handleKey(event);
}

void frmFolhaRecuperacao::closeEvent(QCloseEvent* event)
{
    if (!m_closed && m_atStart) {
        m_closed = true;
        // Once this window is gone: the login or the splash.
        QTimer::singleShot(0, qApp, []() { Startup::OpenFirstScreen(); });
    }
    Form::closeEvent(event);
}
