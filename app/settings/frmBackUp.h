#pragma once

#include "BackupModel.h"
#include "Form.h"

#include <array>

class QComboBox;
class PictureButton;

// The backup copy of the database on a mounted volume, and putting it back.
class frmBackUp : public Form
{
    Q_OBJECT
public:
    explicit frmBackUp(QWidget* opener);

    void load();
    // The volumes offered, in their order (tests offer folders of their own).
    void setVolumes(const QList<Volume>& volumes);
    const QList<Volume>& volumes() const { return m_volumes; }
    const BackupModel& model() const { return m_model; }

    void Save();
    void Restore();

protected:
    bool handleKey(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    std::optional<Volume> chosen() const;

    BackupModel m_model;
    QList<Volume> m_volumes;
    QComboBox* Drive1 = nullptr;
    std::array<PictureButton*, 3> imgBotao{};
    bool m_closed = false;
    // Opened by start-up for a missing database: closing goes on with the
    // start when a copy was restored, and ends the program when not.
    bool m_atStart = false;
};
