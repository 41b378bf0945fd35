#include "frmBackUp.h"

#include "Navigator.h"
#include "PictureButton.h"
#include "Platform.h"
#include "SettingsPictures.h"
#include "Startup.h"
#include "Users.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmBackUp::frmBackUp(QWidget* opener)
    : Form(opener), m_model(app().Database, app().DatabasePath, app().config, app().Requests, app())
{
    setObjectName(QStringLiteral("frmBackUp"));
    m_atStart = !opener && !app().Database.isOpen();
    buildWidgets();
}

void frmBackUp::buildWidgets()
{
    using SettingsPictures::Picture;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(14, 12, 14, 12);
    root->setSpacing(8);
    auto* caption = new QLabel(QStringLiteral("Drive para backup"), this);
    caption->setObjectName(QStringLiteral("lblDrive"));
    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setMinimumWidth(320);
    Drive1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    caption->setBuddy(Drive1);
    root->addWidget(caption);
    root->addWidget(Drive1);

    struct Button
    {
        Picture picture;
        const char* tip;
    };
    static const Button buttons[3] = {{Picture::Save, "SALVAR BANCO DE DADOS"},
                                      {Picture::Restore, "RESTAURAR BANCO DE DADOS"},
                                      {Picture::Close, "FECHAR TELA"}};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 3; ++i) {
        auto* b =
            SettingsPictures::pictureButton(this, i, buttons[i].picture, QString::fromUtf8(buttons[i].tip));
        row->addWidget(b);
        imgBotao[size_t(i)] = b;
    }
    row->addStretch();
    root->addLayout(row);
    connect(imgBotao[0], &PictureButton::clicked, this, &frmBackUp::Save);
    connect(imgBotao[1], &PictureButton::clicked, this, &frmBackUp::Restore);
    connect(imgBotao[2], &PictureButton::clicked, this, &QWidget::close);
}

void frmBackUp::load()
{
    WaitCursor wait;
    if (opener())
        setWindowIcon(opener()->window()->windowIcon());
    setWindowTitle(QStringLiteral("Cópia de Segurança"));
    setVolumes(Volumes::mounted());
}

void frmBackUp::setVolumes(const QList<Volume>& volumes)
{
    m_volumes = volumes;
    Drive1->clear();
    for (const Volume& v : volumes)
        Drive1->addItem(v.name);
    // Removable media come first: a copy belongs away from the machine.
    Drive1->setCurrentIndex(volumes.isEmpty() ? -1 : 0);
    setFixedSize(sizeHint());
}

std::optional<Volume> frmBackUp::chosen() const
{
    const int i = Drive1->currentIndex();
    if (i < 0 || i >= m_volumes.size())
        return std::nullopt;
    return m_volumes.at(i);
}

void frmBackUp::Save()
{
    WaitCursor wait;
    tell(m_model.Save(chosen()));
}

void frmBackUp::Restore()
{
    WaitCursor wait;
    const Notice notice = m_model.Restore(chosen());
    if (notice.kind == Notice::Kind::Information && m_model.restored()) {
        // The users are the restored data's from now on.
        try {
            Users::reload(app());
        } catch (const DbError&) {
            // The login reads them again when it opens.
        }
    }
    tell(notice);
}

bool frmBackUp::handleKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        Save();
        return true;
    case Qt::Key_F2:
        Restore();
        return true;
    case Qt::Key_F3:
        if (BackupModel::offered(app().Database))
            Navigator::open(Screen::FolhaRecuperacao, this);
        else
            tell({Notice::Kind::Information, BackupModel::serverText()});
        return true;
    default:
        return Form::handleKey(event);
    }
}

void frmBackUp::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        m_closed = true;
        if (m_atStart) {
            // Once this screen is gone: the start opens the screens after it.
            QTimer::singleShot(0, qApp, [restored = m_model.restored()]() {
                app().Database.close();
                if (restored)
                    Startup::StartDatabase();
                else
                    Startup::EndProgram();
            });
        } else if (const std::optional<Notice> failure = m_model.Close()) {
            tell(*failure);
        }
    }
    Form::closeEvent(event);
}
